#pragma once

#include <QDialog>

// Created once at start-up, hidden, and reused for the whole run.
class TForm10 : public QDialog {
public:
    explicit TForm10(QWidget* parent = nullptr) : QDialog(parent) {
        setObjectName(QStringLiteral("TForm10"));
        setWindowTitle(QStringLiteral("练习结果"));
    }
};
