#pragma once

#include <QColor>
#include <QFont>
#include <QRect>
#include <QString>

class QLabel;
class QPushButton;
class QWidget;

// The program's labels and buttons, made with their whole look in one call.
namespace Controls {

QLabel* Label(QWidget* parent, const QString& text, const QRect& geometry, const QFont& font, const QColor& color,
              Qt::Alignment align = Qt::AlignLeft | Qt::AlignVCenter);

// A button with an icon from the program's resources and the hand cursor.
// It never becomes a dialog's default button, so Enter goes where the window
// sends it and nowhere else.
QPushButton* Button(QWidget* parent, const QString& name, const QString& caption, const QRect& geometry,
                    const QFont& font, const char* icon, int iconSize);

// Moves a control made elsewhere (by the question view) into a window's bar.
void Place(QWidget* widget, QWidget* parent, const QRect& geometry);

// Takes every push button of a window out of the dialog's default-button
// play: in a dialog Enter otherwise presses the focused or the first button,
// and the windows decide themselves what Enter does.
void NoDefaultButtons(QWidget* window);

}  // namespace Controls
