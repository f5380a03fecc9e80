#pragma once

#include <QString>

// Every message box of the program goes through this service, so tests can
// answer the boxes a flow raises and notice one they did not expect. The
// boxes themselves are widgets and live in the UI layer (QtMessageBoxes).
class MessageBoxes {
public:
    static QString Caption() { return QStringLiteral("系统提示"); }

    virtual ~MessageBoxes() = default;
    virtual void Warning(const QString& text) = 0;      // exclamation icon, OK
    virtual void Information(const QString& text) = 0;  // information icon, OK
    virtual bool Question(const QString& text) = 0;     // question icon, Yes/No; true for Yes
};

// A test's fake while one is installed, else the program's own boxes. Where
// neither is installed a box is only logged, and a question answered No.
MessageBoxes& Messages();
// Installs another service (a test's fake); nullptr restores the program's boxes.
void SetMessages(MessageBoxes* service);
// The program's own boxes, installed once at start-up.
void SetProgramMessages(MessageBoxes* service);
