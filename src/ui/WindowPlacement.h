#pragma once

class QWidget;

// Where the program's windows appear and what they stack over. A window
// manager frames a window only once it is mapped, so anything sized from the
// work area before that must leave the frame to the window manager.
namespace WindowPlacement {

// Fills the screen's work area, frame included, by asking for a maximised
// window (the window manager then fits the frame) and, until it answers,
// sizing the inside to the work area less the frame a window already on
// screen has. The window never grows past the work area either.
void FillWorkArea(QWidget* window);

// Keeps a window above the window that opened it: the window manager
// raises a dialog together with the window it belongs to, so a dialog owned
// by the main window but opened from the exam would bring the main window up
// over the exam. Call before showing; an opener without a window changes nothing.
void StackOver(QWidget* window, QWidget* opener);

// The window the user is working in now: the modal one on top, else the active one.
QWidget* CurrentOpener();

}  // namespace WindowPlacement
