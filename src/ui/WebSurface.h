#pragma once

class QWidget;

// The web views draw through OpenGL, and a window that is already on screen
// without an OpenGL surface is destroyed and made anew by Qt when the first
// one is put into it: it flashes, loses its place among the windows and, for
// a modal window, stops taking input. A window that may show a web view gets
// its OpenGL surface before it is first shown instead, without loading the
// web engine. Call before the window's first showing; later calls, and calls
// on a platform without OpenGL (where web views draw without it), do nothing.
namespace WebSurface {

void Prepare(QWidget* window);

// True once the window was given the surface.
bool IsPrepared(const QWidget* window);

}  // namespace WebSurface
