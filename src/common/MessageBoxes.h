#pragma once

#include <QString>

// Every message box of the program goes through this service, so tests can
// answer the boxes a flow raises and notice one they did not expect.
class MessageBoxes {
public:
    static QString Caption() { return QStringLiteral("系统提示"); }

    virtual ~MessageBoxes() = default;
    virtual void Warning(const QString& text) = 0;      // exclamation icon, OK
    virtual void Information(const QString& text) = 0;  // information icon, OK
    virtual bool Question(const QString& text) = 0;     // question icon, Yes/No; true for Yes
};

// Modal QMessageBox boxes over the active window.
class QtMessageBoxes : public MessageBoxes {
public:
    void Warning(const QString& text) override;
    void Information(const QString& text) override;
    bool Question(const QString& text) override;
};

MessageBoxes& Messages();
// Installs another service (a test's fake); nullptr restores the real boxes.
void SetMessages(MessageBoxes* service);
