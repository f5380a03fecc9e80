// The web module: browser views behind the program's WebView interface. It is
// a shared library of its own so that the web engine's libraries are loaded
// only when the first page is shown.
#include "MoviePage.h"
#include "ui/WebView.h"

#include <QWebEngineView>

namespace {

class BrowserView : public QWebEngineView, public WebView {
public:
    BrowserView(QWidget* parent, Kind kind) : QWebEngineView(parent) {
        // Pages bring menus for navigation and "view source", which have no
        // place here: the windows' own controls are the only ones.
        setContextMenuPolicy(Qt::NoContextMenu);
        if (kind == Kind::Movie) {
            setAcceptDrops(false);
            auto* page = new MoviePage(this);
            setPage(page);
            connect(page, &MoviePage::messageReceived, this, [this](const QJsonObject& message) {
                if (messageReceived)
                    messageReceived(message);
            });
        }
        connect(this, &QWebEngineView::loadFinished, this, [this](bool ok) {
            if (WebView::loadFinished)
                WebView::loadFinished(ok);
        });
    }

    QWidget* Widget() override { return this; }
    void SetUrl(const QUrl& url) override { setUrl(url); }
    QUrl Url() const override { return url(); }
    void RunScript(const QString& script) override { page()->runJavaScript(script); }
};

}  // namespace

extern "C" Q_DECL_EXPORT WebView* qexam_create_web_view(QWidget* parent, int kind) {
    return new BrowserView(parent, WebView::Kind(kind));
}
