/*
 * Makes labels and buttons with font, geometry and look set in one call, moves controls made
 * elsewhere into a window, and takes every push button of a window out of the default-button role;
 * the parent passed in owns each control.
 */
#include "Controls.h"

#include "Skin.h"

#include <QIcon>
#include <QLabel>
#include <QPushButton>

namespace Controls {

QLabel* Label(QWidget* parent, const QString& text, const QRect& geometry, const QFont& font, const QColor& color,
              Qt::Alignment align) {
    auto* label = new QLabel(text, parent);
    label->setGeometry(geometry);
    label->setFont(font);
    label->setAlignment(align);
    Skin::SetTextColor(label, color);
    return label;
}

QPushButton* Button(QWidget* parent, const QString& name, const QString& caption, const QRect& geometry,
                    const QFont& font, const char* icon, int iconSize) {
    auto* button = new QPushButton(caption, parent);
    button->setObjectName(name);
    button->setGeometry(geometry);
    button->setFont(font);
    if (icon) {
        // The name is joined to the resource prefix, so "next.png" becomes ":/icons/next.png"; a
        // null icon leaves the button with its caption only.
        button->setIcon(QIcon(QStringLiteral(":/icons/") + QString::fromLatin1(icon)));
        button->setIconSize(QSize(iconSize, iconSize));
    }
    button->setAutoDefault(false);
    button->setCursor(Qt::PointingHandCursor);
    return button;
}

void Place(QWidget* widget, QWidget* parent, const QRect& geometry) {
    widget->setParent(parent);
    widget->setGeometry(geometry);
}

void NoDefaultButtons(QWidget* window) {
    // Both flags are cleared, since clearing auto-default alone would leave a button that is
    // already the default in that role.
    for (QPushButton* button : window->findChildren<QPushButton*>()) {
        button->setAutoDefault(false);
        button->setDefault(false);
    }
}

}  // namespace Controls
