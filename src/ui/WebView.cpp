#include "WebView.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QLibrary>
#include <QLoggingCategory>

namespace {

Q_LOGGING_CATEGORY(lcWeb, "qexam.web", QtWarningMsg)

CreateWebViewFunction LoadModule() {
    // Beside the program when installed; tests find the build's copy.
    QStringList candidates{QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("libqexam_web.so"))};
#ifdef QEXAM_WEB_MODULE_PATH
    candidates << QStringLiteral(QEXAM_WEB_MODULE_PATH);
#endif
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

}  // namespace

WebView* CreateWebView(QWidget* parent, WebView::Kind kind) {
    static const CreateWebViewFunction create = LoadModule();
    return create ? create(parent, int(kind)) : nullptr;
}
