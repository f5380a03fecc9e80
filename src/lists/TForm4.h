#pragma once

#include <QDialog>

// Created once at start-up, hidden, and reused for the whole run.
class TForm4 : public QDialog {
public:
    explicit TForm4(QWidget* parent = nullptr) : QDialog(parent) {
        setObjectName(QStringLiteral("TForm4"));
        setWindowTitle(QStringLiteral("分类练习"));
    }
};
