#include "AppWindows.h"

#include "ui/main/TForm1.h"

#include <QDir>
#include <QStandardPaths>

AppWindows* Windows = nullptr;

QString DefaultHistoryPath() {
    const QString folder = QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
    // No user folder: the record is not kept (and never lands in the current folder).
    return folder.isEmpty() ? QString() : QDir(folder).filePath(QString::fromLatin1(StudyHistory::FileName));
}

AppWindows::AppWindows(TForm1* mainWindow, const QString& historyPath)
    : History(std::make_unique<StudyHistory>(historyPath)),
      Form2(std::make_unique<TForm2>(mainWindow)),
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
      Form13(std::make_unique<TForm13>(mainWindow)),
      Form14(std::make_unique<TForm14>(mainWindow)) {
    Form3->SetPracticeWindow(Form2.get());
    Form4->SetPracticeWindow(Form2.get());
    Form9->SetPracticeWindow(Form2.get());
    Form2->SetResultWindow(Form10.get());
    Form2->SetViewer(Form13.get());
    Form6->SetResultWindow(Form7.get());
    Form6->SetViewer(Form13.get());
    Form8->SetExamWindow(Form6.get());
    Form2->SetHistory(History.get());
    Form6->SetHistory(History.get());
    Form14->SetHistory(History.get());
    // "练习本章" is 分类练习 with the chapter chosen and no type.
    Form14->PracticeChapter = [category = Form4.get()](const QString& chapter) {
        category->StartCategory(chapter, CategoryType::None);
    };
    mainWindow->SetActivities({Form3.get(), Form4.get(), Form8.get(), Form6.get(), Form9.get(), Form14.get(),
                               Form11.get(), Form12.get()});
}
