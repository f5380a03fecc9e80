#pragma once

#include "history/StudyHistory.h"
#include "ui/exam/TForm6.h"
#include "ui/exam/TForm7.h"
#include "ui/exam/TForm8.h"
#include "ui/practice/TForm3.h"
#include "ui/practice/TForm4.h"
#include "ui/practice/TForm9.h"
#include "ui/practice/TForm10.h"
#include "ui/practice/TForm2.h"
#include "ui/TForm11.h"
#include "ui/TForm12.h"
#include "ui/TForm13.h"
#include "ui/history/TForm14.h"

#include <memory>

class TForm1;

// Every window but the main one, created once, hidden, in a fixed order, and
// kept until the program ends; the constructor wires each to the windows it
// opens, the main window included. None of them builds anything heavy up front.
// The study record they write and show is kept at historyPath (opened on first use).
struct AppWindows {
    // Without a historyPath no record can be kept (the first write says so, once).
    explicit AppWindows(TForm1* mainWindow, const QString& historyPath = {});

    std::unique_ptr<StudyHistory> History;

    std::unique_ptr<TForm2> Form2;
    std::unique_ptr<TForm3> Form3;
    std::unique_ptr<TForm4> Form4;
    std::unique_ptr<TForm6> Form6;
    std::unique_ptr<TForm7> Form7;
    std::unique_ptr<TForm8> Form8;
    std::unique_ptr<TForm9> Form9;
    std::unique_ptr<TForm10> Form10;
    std::unique_ptr<TForm11> Form11;
    std::unique_ptr<TForm12> Form12;
    std::unique_ptr<TForm13> Form13;
    std::unique_ptr<TForm14> Form14;
};

// Where the program keeps the user's study record: history.sqlite in the
// user's data folder of the program.
QString DefaultHistoryPath();

// The running program's windows, for whoever needs one by name (the tests).
extern AppWindows* Windows;
