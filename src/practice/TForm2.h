#pragma once

#include <QDialog>

// Created once at start-up, hidden, and reused for the whole run.
class TForm2 : public QDialog {
public:
    explicit TForm2(QWidget* parent = nullptr) : QDialog(parent) {
        setObjectName(QStringLiteral("TForm2"));
        setWindowTitle(QStringLiteral("练习"));
    }
};
