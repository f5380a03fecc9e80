#include "AppWindows.h"

#include "ui/main/TForm1.h"

AppWindows* Windows = nullptr;

AppWindows::AppWindows(TForm1* mainWindow)
    : Form2(std::make_unique<TForm2>(mainWindow)),
      Form3(std::make_unique<TForm3>(mainWindow)),
      Form4(std::make_unique<TForm4>(mainWindow)),
      // The exam window runs beside the main window, so it is a window of its own.
      Form6(std::make_unique<TForm6>(nullptr)),
      Form7(std::make_unique<TForm7>(mainWindow)),
      Form8(std::make_unique<TForm8>(mainWindow)),
      Form9(std::make_unique<TForm9>(mainWindow)),
      Form10(std::make_unique<TForm10>(mainWindow)),
      Form11(std::make_unique<TForm11>(mainWindow)),
      Form12(std::make_unique<TForm12>(mainWindow)),
      Form13(std::make_unique<TForm13>(mainWindow)) {
    Form3->SetPracticeWindow(Form2.get());
    Form4->SetPracticeWindow(Form2.get());
    Form9->SetPracticeWindow(Form2.get());
    Form2->SetResultWindow(Form10.get());
    Form2->SetViewer(Form13.get());
    Form6->SetResultWindow(Form7.get());
    Form6->SetViewer(Form13.get());
    Form8->SetExamWindow(Form6.get());
    mainWindow->SetActivities({Form3.get(), Form4.get(), Form8.get(), Form6.get(), Form9.get(), Form11.get(), Form12.get()});
}
