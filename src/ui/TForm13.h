#pragma once

#include <QDialog>

// Created once at start-up, hidden, and reused for the whole run.
class TForm13 : public QDialog {
public:
    explicit TForm13(QWidget* parent = nullptr) : QDialog(parent) {
        setObjectName(QStringLiteral("TForm13"));
        setWindowTitle(QStringLiteral("大屏"));
    }
};
