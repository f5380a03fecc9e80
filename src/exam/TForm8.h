#pragma once

#include <QDialog>

// Created once at start-up, hidden, and reused for the whole run.
class TForm8 : public QDialog {
public:
    explicit TForm8(QWidget* parent = nullptr) : QDialog(parent) {
        setObjectName(QStringLiteral("TForm8"));
        setWindowTitle(QStringLiteral("考试须知"));
    }
};
