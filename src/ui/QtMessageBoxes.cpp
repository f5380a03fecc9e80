/*
 * Shows each message as a modal QMessageBox over the active window, with the caption from
 * MessageBoxes::Caption() and Chinese button labels; Warning and Information offer a single
 * acceptance button, and Question returns true only when the Yes button was the one clicked.
 */
#include "QtMessageBoxes.h"

#include <QApplication>
#include <QMessageBox>
#include <QPushButton>

namespace {
int ShowBox(QMessageBox::Icon icon, const QString& text, bool yesNo) {
    QMessageBox box(icon, MessageBoxes::Caption(), text, QMessageBox::NoButton, QApplication::activeWindow());
    if (yesNo) {
        // Enter answers Yes and Escape No, as in any desktop question.
        QPushButton* yes = box.addButton(QStringLiteral("是"), QMessageBox::YesRole);
        QPushButton* no = box.addButton(QStringLiteral("否"), QMessageBox::NoRole);
        box.setDefaultButton(yes);
        box.setEscapeButton(no);
    } else {
        box.addButton(QStringLiteral("确定"), QMessageBox::AcceptRole);
    }
    box.exec();
    // The role of the clicked button is what Question compares with YesRole, so No, or any other
    // outcome, counts as a refusal.
    return box.buttonRole(box.clickedButton());
}
}  // namespace

void QtMessageBoxes::Warning(const QString& text) { ShowBox(QMessageBox::Warning, text, false); }

void QtMessageBoxes::Information(const QString& text) { ShowBox(QMessageBox::Information, text, false); }

bool QtMessageBoxes::Question(const QString& text) {
    return ShowBox(QMessageBox::Question, text, true) == QMessageBox::YesRole;
}
