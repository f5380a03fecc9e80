#pragma once

#include <QDialog>

// Created once at start-up, hidden, and reused for the whole run.
class TForm9 : public QDialog {
public:
    explicit TForm9(QWidget* parent = nullptr) : QDialog(parent) {
        setObjectName(QStringLiteral("TForm9"));
        setWindowTitle(QStringLiteral("错题练习"));
    }
};
