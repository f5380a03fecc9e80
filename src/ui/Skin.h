#pragma once

#include <QColor>
#include <QFont>

class QApplication;

namespace Skin {

// "幼圆" where the system has it, else the CJK font the installer provides.
QFont YouYuan(double pointSize);

// Fonts given in pixels, as the window layouts are.
QFont YouYuanPx(int pixelSize, bool bold = false);
QFont HeiTiPx(int pixelSize, bool bold = false);

// One look for every window: style, palette, fonts and a style sheet.
void Apply(QApplication& app);

inline QColor WorkAreaColor() { return QColor(232, 240, 250); }
inline QColor DisabledTextColor() { return QColor(150, 156, 166); }

}  // namespace Skin
