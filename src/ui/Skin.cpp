/*
 * Provides the program's fonts, per-widget text colours and overall look. Each font helper gives a
 * list of families, and the first one installed is used, sized in points or in pixels.
 * SetTextColor and UseStarterBlue change the palette of a single widget, while Apply sets the
 * style, the application palette, the default font and a style sheet for the whole application.
 */
#include "Skin.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QPalette>
#include <QStyleFactory>

namespace Skin {

QFont YouYuan(double pointSize) {
    QFont font;
    font.setFamilies({QStringLiteral("幼圆"), QStringLiteral("YouYuan"), QStringLiteral("Noto Sans CJK SC"),
                      QStringLiteral("Noto Sans SC"), QStringLiteral("WenQuanYi Micro Hei")});
    font.setPointSizeF(pointSize);
    return font;
}

QFont YouYuanPx(int pixelSize, bool bold) {
    // Only the family list of YouYuan is used here, because setPixelSize replaces the point size
    // of 12.
    QFont font = YouYuan(12);
    font.setPixelSize(pixelSize);
    font.setBold(bold);
    return font;
}

QFont HeiTiPx(int pixelSize, bool bold) {
    QFont font;
    font.setFamilies({QStringLiteral("黑体"), QStringLiteral("SimHei"), QStringLiteral("Noto Sans CJK SC"),
                      QStringLiteral("Noto Sans SC"), QStringLiteral("WenQuanYi Micro Hei")});
    font.setPixelSize(pixelSize);
    font.setBold(bold);
    return font;
}

void SetTextColor(QWidget* widget, const QColor& color) {
    QPalette palette = widget->palette();
    // Only the Active and Inactive groups change, so the Disabled grey set by Apply stays in
    // place.
    for (QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive}) {
        palette.setColor(group, QPalette::WindowText, color);
        palette.setColor(group, QPalette::ButtonText, color);
        palette.setColor(group, QPalette::Text, color);
    }
    widget->setPalette(palette);
}

void UseStarterBlue(QWidget* widget) {
    QPalette palette = widget->palette();
    // setColor without a group changes every group, Disabled included, so these widgets stay blue
    // even when disabled.
    for (QPalette::ColorRole role : {QPalette::WindowText, QPalette::ButtonText, QPalette::Text})
        palette.setColor(role, QColor(0, 0, 255));
    widget->setPalette(palette);
    // The list that drops down from a combo box is a widget of its own, so it is given the same
    // palette.
    if (auto* combo = qobject_cast<QComboBox*>(widget))
        combo->view()->setPalette(palette);
}

void Apply(QApplication& app) {
    app.setStyle(QStyleFactory::create(QStringLiteral("Fusion")));

    QPalette palette = app.palette();
    palette.setColor(QPalette::Window, QColor(240, 244, 250));
    palette.setColor(QPalette::Base, Qt::white);
    palette.setColor(QPalette::Button, QColor(226, 236, 248));
    palette.setColor(QPalette::Highlight, QColor(38, 110, 190));
    palette.setColor(QPalette::WindowText, QColor(30, 40, 60));
    palette.setColor(QPalette::ButtonText, QColor(30, 40, 60));
    // Disabled controls read grey, whatever colour their text has when enabled.
    for (QPalette::ColorRole role : {QPalette::WindowText, QPalette::ButtonText, QPalette::Text})
        palette.setColor(QPalette::Disabled, role, DisabledTextColor());
    app.setPalette(palette);
    app.setFont(YouYuan(10.5));

    // The style sheet affects only the widget named 左侧框 with its buttons, and the status bar named
    // zt with its labels, matched by object name.
    app.setStyleSheet(QStringLiteral(R"(
QWidget#左侧框 {
    background: qlineargradient(x1:0, y1:0, x2:1, y2:0, stop:0 #1f5fa8, stop:1 #2f78c4);
}
QWidget#左侧框 QPushButton {
    color: #0f2d52;
    text-align: left;
    padding-left: 14px;
    border: 1px solid #9dbce0;
    border-radius: 5px;
    background: qlineargradient(x1:0, y1:0, x2:0, y2:1, stop:0 #fbfdff, stop:1 #d9e7f7);
}
QWidget#左侧框 QPushButton:hover {
    background: qlineargradient(x1:0, y1:0, x2:0, y2:1, stop:0 #ffffff, stop:1 #c3dbf5);
    border-color: #ffffff;
}
QWidget#左侧框 QPushButton:pressed {
    background: #a9c8ec;
}
QWidget#左侧框 QPushButton:focus {
    border: 2px solid #ffd257;
}
QStatusBar#zt {
    background: qlineargradient(x1:0, y1:0, x2:0, y2:1, stop:0 #e9f0f9, stop:1 #cfdced);
    border-top: 1px solid #9fb4cf;
}
QStatusBar#zt QLabel {
    padding: 0px;
    margin: 0px;
    color: #233a5c;
    border-right: 1px solid #b3c4da;
}
)"));
}

}  // namespace Skin
