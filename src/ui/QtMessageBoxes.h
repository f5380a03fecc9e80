#pragma once

#include "common/MessageBoxes.h"

// The program's message boxes: modal QMessageBox boxes over the active window.
class QtMessageBoxes : public MessageBoxes {
public:
    void Warning(const QString& text) override;
    void Information(const QString& text) override;
    bool Question(const QString& text) override;
};
