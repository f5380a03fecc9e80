#pragma once

#include "DocumentWindow.h"

// The regulations. Created once at start-up, hidden, and reused for the whole run.
class TForm11 : public DocumentWindow {
    Q_OBJECT

public:
    explicit TForm11(QWidget* parent = nullptr)
        : DocumentWindow(QStringLiteral("TForm11"),
                         {QStringLiteral("相关法规"), QStringLiteral("相关法则"),
                          QStringLiteral("select ExamFZ,FZFile from ImageInfo"), QStringLiteral("ExamFZ"),
                          QStringLiteral("FZFile")},
                         parent) {}

    QWidget* 相关法则() const { return View(); }
};
