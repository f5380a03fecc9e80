#include "PlayerScheme.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPointer>
#include <QRandomGenerator>
#include <QWebEngineProfile>
#include <QWebEngineUrlRequestJob>
#include <QWebEngineUrlScheme>

namespace {

const QByteArray kScheme = QByteArrayLiteral("qexam");
const QString kHost = QStringLiteral("player");
const QString kPageName = QStringLiteral("MoviePage.html");

// The type is chosen by extension, and anything else counts as a Flash movie. For example, "a.swf"
// or a file with no extension both get application/x-shockwave-flash.
QByteArray MimeType(const QString& path) {
    if (path.endsWith(QLatin1String(".html")))
        return QByteArrayLiteral("text/html");
    if (path.endsWith(QLatin1String(".js")))
        return QByteArrayLiteral("text/javascript");
    if (path.endsWith(QLatin1String(".wasm")))
        return QByteArrayLiteral("application/wasm");
    return QByteArrayLiteral("application/x-shockwave-flash");
}

QUrl Address(const QString& path) {
    QUrl url;
    url.setScheme(QString::fromLatin1(kScheme));
    url.setHost(kHost);
    url.setPath(path);
    return url;
}

}  // namespace

void PlayerScheme::Register() {
    QWebEngineUrlScheme scheme(kScheme);
    // Host syntax keeps "player" as the host, which IsPlayerAddress compares.
    scheme.setSyntax(QWebEngineUrlScheme::Syntax::Host);
    // Secure: the player's sound needs a secure context. Not local, and no
    // local access: the page reaches no file: address.
    scheme.setFlags(QWebEngineUrlScheme::SecureScheme | QWebEngineUrlScheme::CorsEnabled);
    QWebEngineUrlScheme::registerScheme(scheme);
}

namespace {
// The QPointer becomes null once the profile deletes the handler, so Release does nothing after
// that.
QPointer<PlayerScheme> g_instance;  // owned by the default profile
}  // namespace

PlayerScheme& PlayerScheme::Instance() {
    if (!g_instance) {
        QWebEngineProfile* profile = QWebEngineProfile::defaultProfile();
        g_instance = new PlayerScheme(profile);
        profile->installUrlSchemeHandler(kScheme, g_instance);
    }
    return *g_instance;
}

void PlayerScheme::Release(const QUrl& address) {
    if (g_instance)
        g_instance->Forget(address);
}

// Only the scheme and host are compared; any path passes this check.
bool PlayerScheme::IsPlayerAddress(const QUrl& url) {
    return url.scheme() == QLatin1String(kScheme) && url.host() == kHost;
}

QUrl PlayerScheme::PageAddress(const QString& playerFolder) {
    // The folder is rescanned only when it changes. Calling again with the same folder keeps the
    // old table, so files added later are not seen.
    if (playerFolder != m_playerFolder) {
        m_playerFolder = playerFolder;
        m_playerFiles.clear();
        // The page, the player's script, its core scripts and its WebAssembly
        // modules: named in the folder as the package names them.
        const QDir folder(playerFolder);
        // Symbolic links are skipped, so a link pointing out of the folder is never served.
        const QStringList names = folder.entryList({kPageName, QStringLiteral("ruffle.js"),
                                                    QStringLiteral("core.ruffle.*.js"), QStringLiteral("*.wasm")},
                                                   QDir::Files | QDir::NoSymLinks);
        for (const QString& name : names)
            m_playerFiles.insert(QLatin1Char('/') + name, folder.filePath(name));
    }
    // The same address is returned even when the folder has no page file; a request for it then
    // fails with UrlNotFound.
    return Address(QLatin1Char('/') + kPageName);
}

QUrl PlayerScheme::Serve(const QString& moviePath) {
    quint64 token[2];
    QRandomGenerator::system()->fillRange(token);
    // The 128 random bits become 32 hex digits, each half zero-padded to 16. For example, 0x1f
    // becomes "000000000000001f", so every movie path has the same length.
    const QString path = QStringLiteral("/movie/%1%2.swf")
                             .arg(token[0], 16, 16, QLatin1Char('0'))
                             .arg(token[1], 16, 16, QLatin1Char('0'));
    m_movies.insert(path, moviePath);
    return Address(path);
}

void PlayerScheme::Forget(const QUrl& address) {
    if (IsPlayerAddress(address))
        m_movies.remove(address.path());
}

void PlayerScheme::requestStarted(QWebEngineUrlRequestJob* job) {
    const QUrl url = job->requestUrl();
    // Only the player's own page asks; a document that names one of these
    // addresses gets nothing.
    const QUrl initiator = job->initiator();
    // Top-level loads have an empty initiator and pass this check. Requests started from a page
    // outside the scheme are denied.
    if (job->requestMethod() != QByteArrayLiteral("GET") || !IsPlayerAddress(url) ||
        (initiator.isValid() && !initiator.isEmpty() && !IsPlayerAddress(initiator))) {
        job->fail(QWebEngineUrlRequestJob::RequestDenied);
        return;
    }
    // Player files are checked before movies, so a movie path can never hide one of the player's
    // files.
    QString file = m_playerFiles.value(url.path());
    if (file.isEmpty())
        file = m_movies.value(url.path());
    if (file.isEmpty()) {
        job->fail(QWebEngineUrlRequestJob::UrlNotFound);
        return;
    }
    // The file is parented to the job, so it is deleted together with the job.
    auto* device = new QFile(file, job);
    if (!device->open(QIODevice::ReadOnly)) {
        job->fail(QWebEngineUrlRequestJob::UrlNotFound);
        return;
    }
    // The MIME type comes from the file on disk, not from the address path.
    job->reply(MimeType(file), device);
}
