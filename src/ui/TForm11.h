#pragma once

#include <QDialog>

// Created once at start-up, hidden, and reused for the whole run.
class TForm11 : public QDialog {
public:
    explicit TForm11(QWidget* parent = nullptr) : QDialog(parent) {
        setObjectName(QStringLiteral("TForm11"));
        setWindowTitle(QStringLiteral("相关法规"));
    }
};
