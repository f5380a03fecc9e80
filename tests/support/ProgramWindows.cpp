/*
 * Builds the program's startup state over a BankFixture and publishes it through the global
 * pointers dm and Windows. It tears the objects down in reverse order. CheckClean is the
 * end-of-test check. It uses ModalDriver and the FakeMessages log.
 */
#include "ProgramWindows.h"

#include "BankFixture.h"
#include "ModalDriver.h"
#include "app/AppWindows.h"
#include "ui/main/TForm1.h"
#include "store/Tdm.h"

#include <QtTest>

// The message fake is installed before the windows are made, and TForm1 is made before AppWindows
// because AppWindows is given it.
ProgramWindows::ProgramWindows(const BankFixture& bank) : module(bank.Open()) {
    dm = module.get();
    messages = std::make_unique<FakeMessages>();
    main = std::make_unique<TForm1>();
    // The history database lives in this object's own temporary folder, so no test reads another's
    // record.
    windows = std::make_unique<AppWindows>(main.get(), historyFolder.filePath(QStringLiteral("history.sqlite")));
    Windows = windows.get();
}

// The globals are cleared before the objects they point at are destroyed. Each object then goes in
// reverse order of construction, so AppWindows goes before the TForm1 it was given.
ProgramWindows::~ProgramWindows() {
    Windows = nullptr;
    windows.reset();
    main.reset();
    messages.reset();
    dm = nullptr;
    module.reset();
}

void ProgramWindows::CheckClean() const {
    // Finish() runs first, so leftover helpers are cancelled even when a check fails. QVERIFY2
    // returns on failure, so later checks are then skipped.
    const QStringList missed = ModalDriver::Finish();
    QVERIFY2(missed.isEmpty(), qPrintable(missed.join(',')));
    QVERIFY2(messages->unexpected.isEmpty(), qPrintable(messages->unexpected.join(',')));
    QVERIFY2(ModalDriver::VisibleTopLevels().isEmpty(), qPrintable(ModalDriver::VisibleTopLevels().join(',')));
}
