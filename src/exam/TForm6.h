#pragma once

#include <QDialog>

// Created once at start-up, hidden, and reused for the whole run.
class TForm6 : public QDialog {
public:
    explicit TForm6(QWidget* parent = nullptr) : QDialog(parent) {
        setObjectName(QStringLiteral("TForm6"));
        setWindowTitle(QStringLiteral("模拟考试"));
    }
};
