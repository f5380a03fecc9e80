#pragma once

#include "FakeMessages.h"

#include <QTemporaryDir>
#include <memory>

class AppWindows;
class BankFixture;
class TForm1;
class Tdm;

// The program as start-up leaves it, over a test bank: the data module and
// every window, reachable through dm and Windows, with message boxes
// answered by a FakeMessages. The globals are cleared again on destruction.
class ProgramWindows {
public:
    explicit ProgramWindows(const BankFixture& bank);
    ~ProgramWindows();

    // Fails the running test when a question went unanswered or a window is left open.
    void CheckClean() const;

    // The study record the windows write, in a folder of the test's own.
    QTemporaryDir historyFolder;
    std::unique_ptr<Tdm> module;
    std::unique_ptr<FakeMessages> messages;
    std::unique_ptr<TForm1> main;
    std::unique_ptr<AppWindows> windows;
};
