#include "MoviePage.h"

#include "PlayerScheme.h"
#include "RequestFilter.h"

#include <QJsonDocument>
#include <QLoggingCategory>
#include <QWebEngineSettings>

namespace {

Q_LOGGING_CATEGORY(lcMovie, "qexam.movie", QtWarningMsg)

const QLatin1String kMarker("qexam-movie:");

}  // namespace

// The default profile keeps nothing on disk, which suits a page that only
// ever shows local files.
MoviePage::MoviePage(QObject* parent) : QWebEnginePage(parent) {
    settings()->setAttribute(QWebEngineSettings::LocalContentCanAccessFileUrls, false);
    settings()->setAttribute(QWebEngineSettings::LocalContentCanAccessRemoteUrls, false);
    // The player turns data it made itself into blob: and data: addresses.
    setUrlRequestInterceptor(new RequestFilter(
        [](const QUrl& url) {
            return PlayerScheme::IsPlayerAddress(url) || url.scheme() == QLatin1String("blob") ||
                   url.scheme() == QLatin1String("data");
        },
        this));
    // A movie's sounds start with it, not after a click into the page.
    settings()->setAttribute(QWebEngineSettings::PlaybackRequiresUserGesture, false);
    settings()->setAttribute(QWebEngineSettings::ShowScrollBars, false);
}

void MoviePage::Open(const QUrl& playerPage) {
    m_playerPage = playerPage;
    setUrl(playerPage);
}

// The page never leaves the player, whatever a movie asks for.
bool MoviePage::acceptNavigationRequest(const QUrl& url, NavigationType, bool isMainFrame) {
    return isMainFrame && url == m_playerPage;
}

void MoviePage::javaScriptConsoleMessage(JavaScriptConsoleMessageLevel level, const QString& message,
                                         int lineNumber, const QString& sourceId) {
    if (message.startsWith(kMarker)) {
        const QJsonDocument document = QJsonDocument::fromJson(message.sliced(kMarker.size()).toUtf8());
        if (document.isObject()) emit messageReceived(document.object());
        return;
    }
    // The player talks a lot, and a movie's own errors are not the program's.
    if (level == ErrorMessageLevel)
        qCInfo(lcMovie, "%s:%d: %s", qUtf8Printable(sourceId), lineNumber, qUtf8Printable(message));
    else
        qCDebug(lcMovie, "%s:%d: %s", qUtf8Printable(sourceId), lineNumber, qUtf8Printable(message));
}
