#pragma once

#include <QColor>
#include <QFont>

class QApplication;
class QWidget;

namespace Skin {

// "幼圆" where the system has it, else the CJK font the installer provides.
QFont YouYuan(double pointSize);

// Fonts given in pixels, as the window layouts are.
QFont YouYuanPx(int pixelSize, bool bold = false);
QFont HeiTiPx(int pixelSize, bool bold = false);

// One look for every window: style, palette, fonts and a style sheet.
void Apply(QApplication& app);

// A control's own text colour while it is enabled; disabled, it keeps the
// common grey, so it looks disabled.
void SetTextColor(QWidget* widget, const QColor& color);

// The blue of the three practice starters' lists and choices: their bank
// buttons, category radio buttons, drop-down lists (with the list that drops
// down) and captions.
void UseStarterBlue(QWidget* widget);

inline QColor WorkAreaColor() { return QColor(232, 240, 250); }
inline QColor DisabledTextColor() { return QColor(150, 156, 166); }

}  // namespace Skin
