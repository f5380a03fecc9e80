#include "MoviePlayer.h"

#include "media/SwfInfo.h"
#include "media/SwfWrapper.h"
#include "WebView.h"

#include <QColor>
#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QLabel>
#include <QTimer>
#include <QUrl>
#include <QVBoxLayout>

#include <utility>

namespace {

constexpr char kPageName[] = "MoviePage.html";

// The page and Ruffle sit in ruffle/ beside the program; tests run from
// elsewhere in the build tree and use the copy the build made.
QString PlayerFolder() {
    QStringList folders{QCoreApplication::applicationDirPath() + QStringLiteral("/ruffle")};
#ifdef QEXAM_RUFFLE_BUILD_DIR
    folders << QStringLiteral(QEXAM_RUFFLE_BUILD_DIR);
#endif
    for (const QString& folder : folders) {
        if (QFileInfo::exists(QDir(folder).filePath(QLatin1String(kPageName)))) return folder;
    }
    return {};
}

// The header of the movie read last. The question view loads each movie
// into two players (its own and the media viewer's), and this keeps the
// file's head from being read and inflated twice.
std::optional<SwfInfo> Header(const MoviePlayer::FileStamp& movie, QIODevice& file) {
    static MoviePlayer::FileStamp lastFile;
    static std::optional<SwfInfo> lastHeader;
    if (!(movie == lastFile)) {
        lastHeader = SwfInfo::Read(file);
        lastFile = movie;
    }
    return lastHeader;
}

// "name(a, b, ...)" with each argument a JavaScript literal.
QString Call(const char* function, const QJsonArray& arguments) {
    QByteArray list = QJsonDocument(arguments).toJson(QJsonDocument::Compact);
    list = list.mid(1, list.size() - 2);
    return QString::fromLatin1(function) + QLatin1Char('(') + QString::fromUtf8(list) + QLatin1Char(')');
}

}  // namespace

// The web view, and the state of the movie in it. Commands made before the
// movie is ready only record what is wanted; it is applied once the page
// says the movie is ready.
class MoviePlayer::Engine : public QObject {
public:
    explicit Engine(MoviePlayer* owner);
    QWidget* Widget() const { return m_view ? m_view->Widget() : nullptr; }

    void Load(const QString& path, const std::optional<SwfInfo>& info);
    void Unload();
    // The last load could not be played.
    bool HasFailed() const { return m_failed; }
    void Play();
    void Pause();
    void GotoFrame(int frame);

    int CurrentFrame() const { return m_frame; }
    bool IsPlaying() const { return m_playing; }
    bool IsReady() const { return m_ready; }

private:
    void Run(const QString& script);
    void PageLoaded(bool ok);
    void MessageReceived(const QJsonObject& message);
    void Failed();

    MoviePlayer* m_owner;
    WebView* m_view;  // owned by the player as its child widget; null without the web module
    bool m_pageLoaded = false;
    bool m_pageFailed = false;
    QString m_pendingScript;  // the latest load or unload, until the page is there
    bool m_loadPending = false;

    int m_generation = 0;  // tells reports about an earlier movie apart
    bool m_ready = false;
    bool m_failed = false;
    bool m_playing = false;
    int m_frame = 0;

    bool m_wantPlaying = false;
    int m_wantFrame = 0;
};

MoviePlayer::Engine::Engine(MoviePlayer* owner)
    : QObject(owner), m_owner(owner), m_view(CreateWebView(owner, WebView::Kind::Movie)) {
    const QString folder = PlayerFolder();
    if (!m_view || folder.isEmpty()) {
        m_pageFailed = true;
        return;
    }
    m_view->messageReceived = [this](const QJsonObject& message) { MessageReceived(message); };
    m_view->loadFinished = [this](bool ok) { PageLoaded(ok); };
    m_view->ShowPlayer(folder);
}

void MoviePlayer::Engine::Load(const QString& path, const std::optional<SwfInfo>& info) {
    ++m_generation;
    m_ready = false;
    m_failed = false;
    m_playing = false;
    m_frame = 0;
    m_wantPlaying = false;
    m_wantFrame = 0;

    const QUrl address = info && !m_pageFailed ? m_view->ServeMovie(path) : QUrl();
    if (address.isEmpty()) {
        Run(QStringLiteral("qexamUnload()"));
        Failed();
        return;
    }
    const QString url = address.toString(QUrl::FullyEncoded);
    const QString wrapper =
        info->UsesOldScript() ? QString::fromLatin1(SwfWrapper::Build(*info, url).toBase64()) : QString();
    const QString background = QColor(info->background.value_or(qRgb(255, 255, 255))).name();
    Run(Call("qexamLoad", {m_generation, url, wrapper, background}));
}

void MoviePlayer::Engine::Unload() {
    ++m_generation;
    m_ready = false;
    m_failed = false;
    m_playing = false;
    m_frame = 0;
    Run(QStringLiteral("qexamUnload()"));
}

void MoviePlayer::Engine::Play() {
    m_wantPlaying = true;
    if (m_ready) Run(Call("qexamPlay", {m_generation}));
}

void MoviePlayer::Engine::Pause() {
    m_wantPlaying = false;
    if (m_ready) Run(Call("qexamPause", {m_generation}));
}

void MoviePlayer::Engine::GotoFrame(int frame) {
    m_wantFrame = qMax(0, frame);
    if (m_ready) Run(Call("qexamGoto", {m_generation, m_wantFrame, m_wantPlaying}));
}

void MoviePlayer::Engine::Run(const QString& script) {
    if (m_pageLoaded) {
        m_view->RunScript(script);
    } else {
        m_pendingScript = script;
        m_loadPending = script.startsWith(QLatin1String("qexamLoad"));
    }
}

void MoviePlayer::Engine::PageLoaded(bool ok) {
    if (m_pageLoaded) return;  // the page never navigates; a second report means nothing
    if (!ok) {
        m_pageFailed = true;
        if (m_loadPending) Failed();
        return;
    }
    m_pageLoaded = true;
    if (!m_pendingScript.isEmpty()) m_view->RunScript(std::exchange(m_pendingScript, QString()));
}

void MoviePlayer::Engine::MessageReceived(const QJsonObject& message) {
    if (message.value(QLatin1String("gen")).toInt() != m_generation) return;
    const QString event = message.value(QLatin1String("event")).toString();
    if (event == QLatin1String("ready")) {
        m_ready = true;
        Run(Call("qexamGoto", {m_generation, m_wantFrame, m_wantPlaying}));
        m_owner->LoadEnded();
        emit m_owner->movieLoaded(true);
    } else if (event == QLatin1String("failed")) {
        m_ready = false;
        m_failed = true;
        m_playing = false;
        m_owner->LoadEnded();
        emit m_owner->movieLoaded(false);
    } else if (event == QLatin1String("state")) {
        m_playing = message.value(QLatin1String("playing")).toBool();
        m_frame = message.value(QLatin1String("frame")).toInt();
    }
}

// Reported from the event loop, as a page failure would be, so that callers
// see the same order of events whatever the cause.
void MoviePlayer::Engine::Failed() {
    m_failed = true;
    const int generation = m_generation;
    QTimer::singleShot(0, this, [this, generation] {
        if (generation != m_generation) return;
        m_owner->LoadEnded();
        emit m_owner->movieLoaded(false);
    });
}

MoviePlayer::MoviePlayer(QWidget* parent) : QWidget(parent) {
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    // Over the view, not in its place: the page must stay on screen while it
    // loads, since a page off screen does not run the player.
    m_notice = new QLabel(QStringLiteral("正在加载动画…"), this);
    m_notice->setObjectName(QStringLiteral("LoadingNotice"));
    m_notice->setAlignment(Qt::AlignCenter);
    m_notice->setAttribute(Qt::WA_TransparentForMouseEvents);
    m_notice->setStyleSheet(QStringLiteral("color: #808080; background: transparent;"));
    m_notice->hide();
}

MoviePlayer::~MoviePlayer() = default;

MoviePlayer::FileStamp MoviePlayer::FileStamp::Of(const QString& path) {
    const QFileInfo info(path);
    return {info.absoluteFilePath(), info.size(), info.lastModified()};
}

bool MoviePlayer::LoadMovie(const QString& path) {
    const FileStamp movie = FileStamp::Of(path);
    // Pause and play must not start the movie over: only another movie
    // (or one that failed) is loaded anew.
    if (!m_movie.isEmpty() && movie == m_stamp && (m_waiting || (m_engine && !m_engine->HasFailed()))) return true;
    QFile file(path);
    std::optional<SwfInfo> info;
    if (file.open(QIODevice::ReadOnly)) info = Header(movie, file);
    if (!file.isOpen() || (info && info->TooLarge())) {
        m_movie.clear();
        m_stamp = {};
        m_waiting = false;
        m_notice->hide();
        if (m_engine) m_engine->Unload();
        return false;
    }
    m_movie = path;
    m_stamp = movie;
    m_notice->show();
    m_notice->raise();
    m_waitingInfo = info;
    m_waiting = true;
    m_wantPlaying = false;
    m_wantFrame.reset();
    // A page off screen neither draws nor runs the player, and a movie loaded
    // there fails its deadline: the load waits until the player is shown.
    if (isVisible())
        StartLoad();
    else if (m_engine)
        m_engine->Unload();
    return true;
}

void MoviePlayer::StartLoad() {
    m_waiting = false;
    if (!m_engine) {
        m_engine = new Engine(this);
        if (QWidget* view = m_engine->Widget()) {
            layout()->addWidget(view);
            m_notice->raise();
        }
    }
    m_engine->Load(m_movie, std::exchange(m_waitingInfo, std::nullopt));
    if (m_wantFrame) m_engine->GotoFrame(*m_wantFrame);
    if (m_wantPlaying) m_engine->Play();
}

void MoviePlayer::LoadEnded() { m_notice->hide(); }

void MoviePlayer::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    if (m_waiting) StartLoad();
}

void MoviePlayer::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    m_notice->setGeometry(rect());
}

void MoviePlayer::Play() {
    m_wantPlaying = true;
    if (m_engine && !m_waiting) m_engine->Play();
}

void MoviePlayer::Pause() {
    m_wantPlaying = false;
    if (m_engine && !m_waiting) m_engine->Pause();
}

void MoviePlayer::Stop() {
    m_wantPlaying = false;
    if (m_engine && !m_waiting) m_engine->Pause();
}

void MoviePlayer::GotoFrame(int frame) {
    m_wantFrame = qMax(0, frame);
    if (m_engine && !m_waiting) m_engine->GotoFrame(frame);
}

int MoviePlayer::CurrentFrame() const { return m_engine && !m_waiting ? m_engine->CurrentFrame() : 0; }

bool MoviePlayer::IsPlaying() const { return m_engine && !m_waiting ? m_engine->IsPlaying() : false; }

bool MoviePlayer::IsReady() const { return m_engine && !m_waiting ? m_engine->IsReady() : false; }
