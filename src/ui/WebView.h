#pragma once

#include <QJsonObject>
#include <QString>
#include <QUrl>
#include <functional>

class QWidget;

// A browser view for the windows that show web pages: the documents and the
// movie player. The web engine behind it is a large set of libraries, so it
// lives in a module of its own that is loaded the first time a view is made;
// a program that never shows a page never loads it.
class WebView {
public:
    enum class Kind {
        Document,  // a page shown on its own: it reaches no other file and no network
        Movie,     // the movie player's page, which talks back through messageReceived
    };

    virtual ~WebView() = default;

    // The view itself; its parent owns it (and with it this object).
    virtual QWidget* Widget() = 0;
    virtual void SetUrl(const QUrl& url) = 0;
    virtual QUrl Url() const = 0;
    virtual void RunScript(const QString& script) = 0;

    // Movie views only. ShowPlayer opens the player's page out of
    // playerFolder; ServeMovie gives the address the page loads the movie at
    // path from, in place of the one it gave before. The page can read the
    // player's own files and that movie, nothing else.
    virtual void ShowPlayer(const QString& /*playerFolder*/) {}
    virtual QUrl ServeMovie(const QString& /*path*/) { return {}; }

    // Set by the owner before the first SetUrl.
    std::function<void(bool ok)> loadFinished;
    std::function<void(const QJsonObject& message)> messageReceived;
};

// A new view under parent, or nullptr when the web module cannot be loaded
// (the reason is logged once).
WebView* CreateWebView(QWidget* parent, WebView::Kind kind);

// Loads the web module and the web engine's libraries on a thread of their
// own, so that the first page does not wait for them on the GUI thread. The
// engine itself does not start: that takes a page. For the main window to
// call once it is idle; later calls do nothing, and a view made meanwhile
// waits for the load to end.
void PreloadWebModule();
// The module is loaded (by a view or by PreloadWebModule).
bool IsWebModuleLoaded();

// What the web module adds to the engine's command line. The movie player's
// WebAssembly module is large; compiled a function at a time, as the player
// first calls each, rather than whole before the first frame, the first
// movie of a session shows much sooner.
inline constexpr char kWebEngineFlags[] = "--js-flags=--wasm-lazy-compilation";

// The module's one entry point, looked up by name.
using CreateWebViewFunction = WebView* (*)(QWidget* parent, int kind);
inline constexpr char kCreateWebViewSymbol[] = "qexam_create_web_view";
