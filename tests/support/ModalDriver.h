#pragma once

#include <QStringList>
#include <functional>

class QWidget;

namespace ModalDriver {

// Runs action on the next modal window once it is up (polled from the event
// loop, so it works for windows opened with exec()). A helper that finds no
// modal window within timeoutMs gives up, and Finish() reports it.
void OnNextModal(std::function<void(QWidget*)> action, int timeoutMs = 5000);

// For a test's cleanup: cancels the helpers still waiting, so none outlives
// its test and acts on the next one (or on locals that are gone), and returns
// what went wrong since the last call: helpers that never saw their modal
// window. A clean test gets an empty list.
QStringList Finish();

// Names (objectName or class) of the visible top-level windows: a finished
// test expects none.
QStringList VisibleTopLevels();

}  // namespace ModalDriver
