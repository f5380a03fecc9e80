#pragma once

#include <QStringList>
#include <functional>

class QWidget;

namespace ModalDriver {

// Runs action on the next modal window once it is up (polled from the event
// loop, so it works for windows opened with exec()). If none appears within
// timeoutMs the active popup or modal is closed so the test cannot hang.
void OnNextModal(std::function<void(QWidget*)> action, int timeoutMs = 5000);

// Names (objectName or class) of the visible top-level windows: a finished
// test expects none.
QStringList VisibleTopLevels();

}  // namespace ModalDriver
