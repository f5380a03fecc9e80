#include "WindowPlacement.h"

#include <QApplication>
#include <QScreen>
#include <QWidget>
#include <QWindow>

namespace WindowPlacement {

namespace {

// The frame this window has, or, while the window manager has not framed it
// yet, the frame of a window it has framed: the best guess of what it will get.
QMargins ExpectedFrame(const QWidget* window) {
    if (const QWindow* handle = window->windowHandle(); handle && !handle->frameMargins().isNull())
        return handle->frameMargins();
    for (const QWidget* other : QApplication::topLevelWidgets()) {
        if (other == window || !other->isVisible() || !other->windowHandle())
            continue;
        if (const QMargins frame = other->windowHandle()->frameMargins(); !frame.isNull())
            return frame;
    }
    return {};
}

}  // namespace

void FillWorkArea(QWidget* window) {
    const QScreen* screen = window->screen() ? window->screen() : QGuiApplication::primaryScreen();
    if (!screen)
        return;
    const QRect area = screen->availableGeometry();
    window->setMaximumSize(area.size());
    window->setGeometry(area.marginsRemoved(ExpectedFrame(window)));
    window->setWindowState((window->windowState() & ~(Qt::WindowMinimized | Qt::WindowFullScreen)) |
                           Qt::WindowMaximized);
}

void StackOver(QWidget* window, QWidget* opener) {
    if (!opener)
        return;
    QWidget* openerWindow = opener->window();
    if (openerWindow == window || !openerWindow->windowHandle())
        return;
    window->winId();  // the native window, to tell the window manager whose it is
    if (QWindow* handle = window->windowHandle())
        handle->setTransientParent(openerWindow->windowHandle());
}

QWidget* CurrentOpener() {
    if (QWidget* modal = QApplication::activeModalWidget())
        return modal;
    return QApplication::activeWindow();
}

}  // namespace WindowPlacement
