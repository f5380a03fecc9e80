#include "WebSurface.h"

#include <QGuiApplication>
#include <QOpenGLContext>
#include <QOpenGLWidget>
#include <QWidget>

namespace WebSurface {

namespace {

constexpr char kStandInName[] = "WebSurfaceStandIn";

// Asked once: whether windows on this platform can hold an OpenGL widget.
// Qt composes such windows through the GPU only on the desktop platforms; on
// the others (offscreen, minimal, ...) an OpenGL widget brings the program
// down even where an OpenGL context can be made, and web views draw without one.
bool PlatformHasOpenGL() {
    static const bool hasOpenGL = [] {
        const QString platform = QGuiApplication::platformName();
        const bool desktop = platform == QLatin1String("xcb") || platform.startsWith(QLatin1String("wayland")) ||
                             platform == QLatin1String("windows") || platform == QLatin1String("cocoa");
        QOpenGLContext context;
        return desktop && context.create();
    }();
    return hasOpenGL;
}

}  // namespace

void Prepare(QWidget* window) {
    if (!window || IsPrepared(window) || window->testAttribute(Qt::WA_WState_Created) || !PlatformHasOpenGL())
        return;
    // An OpenGL widget anywhere in a window, shown or not, makes Qt give the
    // window an OpenGL surface when it creates it. This one never shows and
    // never draws.
    auto* standIn = new QOpenGLWidget(window);
    standIn->setObjectName(QString::fromLatin1(kStandInName));
    standIn->hide();
}

bool IsPrepared(const QWidget* window) {
    return window && window->findChild<QOpenGLWidget*>(QString::fromLatin1(kStandInName), Qt::FindDirectChildrenOnly);
}

}  // namespace WebSurface
