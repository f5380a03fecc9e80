/*
 * Loads the web module at most once, through a shared future held in a function-local static.
 * PreloadWebModule starts that load on a worker thread. If nothing has started it, CreateWebView
 * starts it deferred, so the load runs on the calling thread when get is first called. Later
 * callers share the one result, including a null entry point when the load failed.
 */
#include "WebView.h"

#include "ModuleLoader.h"

#include <chrono>
#include <future>

namespace {

#ifndef QEXAM_WEB_MODULE_PATH
#define QEXAM_WEB_MODULE_PATH nullptr
#endif

CreateWebViewFunction LoadModule(const QStringList& candidates) {
    return reinterpret_cast<CreateWebViewFunction>(ResolveModuleEntry(candidates, kCreateWebViewSymbol, "web"));
}

// The one load of the module, begun by the first of PreloadWebModule and
// CreateWebView; touched on the GUI thread only.
std::shared_future<CreateWebViewFunction>& ModuleLoad() {
    static std::shared_future<CreateWebViewFunction> load;
    return load;
}

void BeginModuleLoad(std::launch where) {
    if (!ModuleLoad().valid()) {
        const QStringList candidates = ModuleCandidates(QStringLiteral("libqexam_web.so"), QEXAM_WEB_MODULE_PATH);
        ModuleLoad() = std::async(where, LoadModule, candidates).share();
    }
}

}  // namespace

void PreloadWebModule() { BeginModuleLoad(std::launch::async); }

bool IsWebModuleLoaded() {
    return ModuleLoad().valid() && ModuleLoad().wait_for(std::chrono::seconds(0)) == std::future_status::ready;
}

WebView* CreateWebView(QWidget* parent, WebView::Kind kind) {
    // If a preload has already begun, this call does nothing and get waits for the worker thread.
    BeginModuleLoad(std::launch::deferred);
    const CreateWebViewFunction create = ModuleLoad().get();
    return create ? create(parent, int(kind)) : nullptr;
}
