/*
 * Lets a window-wide event filter handle each key press once, at the first widget inside the
 * window that receives it. Also tests for either of the two Enter keys.
 */
#include "WindowKeys.h"

#include <QApplication>
#include <QKeyEvent>
#include <QWidget>

namespace WindowKeys {

QKeyEvent* FirstKeyPress(const QWidget* window, QObject* watched, QEvent* event) {
    if (event->type() != QEvent::KeyPress || !window->isVisible())
        return nullptr;
    auto* widget = qobject_cast<QWidget*>(watched);
    if (!widget || widget->window() != window)
        return nullptr;
    const QWidget* focus = QApplication::focusWidget();
    // When the focus is in another window or nowhere, the window itself counts as the first
    // receiver.
    const bool first = focus && focus->window() == window ? widget == focus : widget == window;
    return first ? static_cast<QKeyEvent*>(event) : nullptr;
}

bool IsEnter(const QKeyEvent* key) { return key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter; }

}  // namespace WindowKeys
