#pragma once

#include <QDialog>

// Created once at start-up, hidden, and reused for the whole run.
class TForm7 : public QDialog {
public:
    explicit TForm7(QWidget* parent = nullptr) : QDialog(parent) {
        setObjectName(QStringLiteral("TForm7"));
        setWindowTitle(QStringLiteral("考试结果"));
    }
};
