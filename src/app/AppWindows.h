#pragma once

#include "exam/TForm6.h"
#include "exam/TForm7.h"
#include "exam/TForm8.h"
#include "lists/TForm3.h"
#include "lists/TForm4.h"
#include "lists/TForm9.h"
#include "practice/TForm10.h"
#include "practice/TForm2.h"
#include "ui/TForm11.h"
#include "ui/TForm12.h"
#include "ui/TForm13.h"

#include <memory>

class TForm1;

// Every window but the main one, created once, hidden, in a fixed order, and
// kept until the program ends. None of them builds anything heavy up front.
struct AppWindows {
    explicit AppWindows(TForm1* mainWindow);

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
};

extern AppWindows* Windows;
