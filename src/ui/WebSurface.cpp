#include "WebSurface.h"

#include <QOpenGLContext>
#include <QOpenGLWidget>
#include <QWidget>

namespace WebSurface {

namespace {

constexpr char kStandInName[] = "WebSurfaceStandIn";

// Asked once: whether this platform makes OpenGL contexts at all.
bool PlatformHasOpenGL() {
    static const bool hasOpenGL = [] {
        QOpenGLContext context;
        return context.create();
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
