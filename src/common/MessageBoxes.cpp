#include "MessageBoxes.h"

#include <QDebug>

namespace {
MessageBoxes* g_service = nullptr;
MessageBoxes* g_program = nullptr;

// Stands in when no one installed boxes (a tool or test without a display):
// nothing waits for an answer that no one can give.
class LoggedMessages : public MessageBoxes {
public:
    void Warning(const QString& text) override { qWarning().noquote() << Caption() << text; }
    void Information(const QString& text) override { qInfo().noquote() << Caption() << text; }
    bool Question(const QString& text) override {
        qWarning().noquote() << Caption() << text << "(answered No)";
        return false;
    }
};
}  // namespace

MessageBoxes& Messages() {
    static LoggedMessages logged;
    if (g_service)
        return *g_service;
    return g_program ? *g_program : logged;
}

void SetMessages(MessageBoxes* service) { g_service = service; }

void SetProgramMessages(MessageBoxes* service) { g_program = service; }
