#include "WebView.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QLibrary>
#include <QLoggingCategory>

#include <chrono>
#include <future>

namespace {

Q_LOGGING_CATEGORY(lcWeb, "qexam.web", QtWarningMsg)

// Beside the program when installed; tests find the build's copy. Asked on
// the GUI thread: the application's path is not to be read from another.
QStringList ModuleCandidates() {
    QStringList candidates{QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("libqexam_web.so"))};
#ifdef QEXAM_WEB_MODULE_PATH
    candidates << QStringLiteral(QEXAM_WEB_MODULE_PATH);
#endif
    return candidates;
}

// Runs on any thread: nothing here touches the GUI.
CreateWebViewFunction LoadModule(const QStringList& candidates) {
    QStringList errors;
    for (const QString& path : candidates) {
        if (!QFile::exists(path))
            continue;
        // Never unloaded: its views and their classes live until the program ends.
        QLibrary library(path);
        if (auto create = reinterpret_cast<CreateWebViewFunction>(library.resolve(kCreateWebViewSymbol)))
            return create;
        errors << library.errorString();
    }
    qCWarning(lcWeb, "the web module could not be loaded: %s",
              qUtf8Printable(errors.isEmpty() ? QStringLiteral("libqexam_web.so not found") : errors.join(u"; ")));
    return nullptr;
}

// The one load of the module, begun by the first of PreloadWebModule and
// CreateWebView; touched on the GUI thread only.
std::shared_future<CreateWebViewFunction>& ModuleLoad() {
    static std::shared_future<CreateWebViewFunction> load;
    return load;
}

void BeginModuleLoad(std::launch where) {
    if (!ModuleLoad().valid())
        ModuleLoad() = std::async(where, LoadModule, ModuleCandidates()).share();
}

}  // namespace

void PreloadWebModule() { BeginModuleLoad(std::launch::async); }

bool IsWebModuleLoaded() {
    return ModuleLoad().valid() && ModuleLoad().wait_for(std::chrono::seconds(0)) == std::future_status::ready;
}

WebView* CreateWebView(QWidget* parent, WebView::Kind kind) {
    BeginModuleLoad(std::launch::deferred);
    const CreateWebViewFunction create = ModuleLoad().get();
    return create ? create(parent, int(kind)) : nullptr;
}
