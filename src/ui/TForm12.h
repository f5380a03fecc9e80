#pragma once

#include <QDialog>

// Created once at start-up, hidden, and reused for the whole run.
class TForm12 : public QDialog {
public:
    explicit TForm12(QWidget* parent = nullptr) : QDialog(parent) {
        setObjectName(QStringLiteral("TForm12"));
        setWindowTitle(QStringLiteral("软件说明"));
    }
};
