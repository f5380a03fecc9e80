// The web module: browser views behind the program's WebView interface. It is
// a shared library of its own so that the web engine's libraries are loaded
// only when the first page is shown.
#include "DocumentPage.h"
#include "MoviePage.h"
#include "PlayerScheme.h"
#include "ui/WebView.h"

#include <QWebEngineView>

namespace {

class BrowserView : public QWebEngineView, public WebView {
public:
    BrowserView(QWidget* parent, Kind kind) : QWebEngineView(parent) {
        // Pages bring menus for navigation and "view source", which have no
        // place here: the windows' own controls are the only ones.
        setContextMenuPolicy(Qt::NoContextMenu);
        setAcceptDrops(false);
        if (kind == Kind::Movie) {
            m_moviePage = new MoviePage(this);
            setPage(m_moviePage);
            connect(m_moviePage, &MoviePage::messageReceived, this, [this](const QJsonObject& message) {
                if (messageReceived)
                    messageReceived(message);
            });
        } else {
            m_documentPage = new DocumentPage(this);
            setPage(m_documentPage);
        }
        connect(this, &QWebEngineView::loadFinished, this, [this](bool ok) {
            if (WebView::loadFinished)
                WebView::loadFinished(ok);
        });
    }

    ~BrowserView() override {
        PlayerScheme::Release(m_movie);
    }

    QWidget* Widget() override { return this; }
    QUrl Url() const override { return url(); }
    void RunScript(const QString& script) override { page()->runJavaScript(script); }

    void SetUrl(const QUrl& url) override {
        if (m_documentPage)
            m_documentPage->Open(url);
    }

    void ShowPlayer(const QString& playerFolder) override {
        if (m_moviePage)
            m_moviePage->Open(PlayerScheme::Instance().PageAddress(playerFolder));
    }

    QUrl ServeMovie(const QString& path) override {
        if (!m_moviePage)
            return {};
        PlayerScheme::Release(m_movie);
        m_movie = PlayerScheme::Instance().Serve(path);
        return m_movie;
    }

private:
    DocumentPage* m_documentPage = nullptr;  // one of the two is the view's page, owned by the view
    MoviePage* m_moviePage = nullptr;
    QUrl m_movie;  // the address the movie page may read the current movie at
};

}  // namespace

namespace {

// The engine reads them when it starts. Flags given from outside are left as
// they are.
void SetEngineFlags() {
    QByteArray flags = qgetenv("QTWEBENGINE_CHROMIUM_FLAGS");
    if (flags.contains("--js-flags"))
        return;
    flags += QByteArray(" ") + kWebEngineFlags;
    qputenv("QTWEBENGINE_CHROMIUM_FLAGS", flags.trimmed());
}

}  // namespace

extern "C" Q_DECL_EXPORT WebView* qexam_create_web_view(QWidget* parent, int kind) {
    // The engine reads its schemes and flags when it starts, which the first
    // view does.
    static const bool registered = [] {
        PlayerScheme::Register();
        SetEngineFlags();
        return true;
    }();
    Q_UNUSED(registered);
    return new BrowserView(parent, WebView::Kind(kind));
}
