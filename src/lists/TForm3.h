#pragma once

#include <QDialog>

// Created once at start-up, hidden, and reused for the whole run.
class TForm3 : public QDialog {
public:
    explicit TForm3(QWidget* parent = nullptr) : QDialog(parent) {
        setObjectName(QStringLiteral("TForm3"));
        setWindowTitle(QStringLiteral("试题练习"));
    }
};
