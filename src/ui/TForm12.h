#pragma once

#include "DocumentWindow.h"

// The software description. Created once at start-up, hidden, and reused for the whole run.
class TForm12 : public DocumentWindow {
    Q_OBJECT

public:
    explicit TForm12(QWidget* parent = nullptr)
        : DocumentWindow(QStringLiteral("TForm12"),
                         {QStringLiteral("软件说明"), QStringLiteral("软件说明"),
                          QStringLiteral("select SoftHelp,HelpFile from ImageInfo"), QStringLiteral("SoftHelp"),
                          QStringLiteral("HelpFile")},
                         parent) {}

    QWidget* 软件说明() const { return View(); }
};
