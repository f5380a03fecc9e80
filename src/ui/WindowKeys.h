#pragma once

class QEvent;
class QKeyEvent;
class QObject;
class QWidget;

namespace WindowKeys {

// For a window that looks at every key before the control that has the focus
// (through an application event filter): the key press when `watched` is its
// first receiver inside `window` — the focused control, or the window itself
// when nothing in it has the focus — else null. A key that travels on to the
// parents is therefore seen once.
QKeyEvent* FirstKeyPress(const QWidget* window, QObject* watched, QEvent* event);

bool IsEnter(const QKeyEvent* key);

}  // namespace WindowKeys
