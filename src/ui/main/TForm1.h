#pragma once

#include "lists/ExamPaper.h"

#include <QWidget>
#include <array>

struct BankBranding;
class QLabel;
class QPushButton;
class QStatusBar;
class QTimer;
class Tdm;
class TForm3;
class TForm4;
class TForm6;
class TForm8;
class TForm9;
class TForm11;
class TForm12;
class TForm14;

// Opens the bank for the program; on failure shows the data layer's message
// in a warning box and returns false.
bool OpenQuestionBank(Tdm& module);

// The main window: opens the bank when first shown, shows its title,
// pictures and contact details, and starts every activity.
class TForm1 : public QWidget {
    Q_OBJECT

public:
    explicit TForm1(QWidget* parent = nullptr);

    // The windows the menu opens, made and owned by start-up; a button whose
    // window is not set does nothing.
    struct Activities {
        TForm3* bankList = nullptr;     // 试题练习
        TForm4* categories = nullptr;   // 分类练习
        TForm8* examNotice = nullptr;   // 模拟考试, before the exam
        TForm6* exam = nullptr;
        TForm9* review = nullptr;       // 错题练习
        TForm14* record = nullptr;      // 学习记录
        TForm11* regulations = nullptr; // 相关法规
        TForm12* description = nullptr; // 软件说明
    };
    void SetActivities(const Activities& windows) { m_windows = windows; }

    // The start-up work of the first showing. False when the bank cannot be
    // opened; the messages have been shown and the program must end.
    bool FormShow();
    bool StartFailed() const { return m_startFailed; }

    QWidget* sPanel1 = nullptr;
    QLabel* 横条 = nullptr;
    QWidget* 左侧框 = nullptr;
    QLabel* 背景 = nullptr;
    QStatusBar* zt = nullptr;
    std::array<QLabel*, 6> ztPanels{};

    QPushButton* 试题练习 = nullptr;
    QPushButton* 分类练习 = nullptr;
    QPushButton* 模拟考试 = nullptr;
    QPushButton* 错题练习1 = nullptr;
    QPushButton* 学习记录 = nullptr;
    QPushButton* 相关法规 = nullptr;
    QPushButton* 软件说明 = nullptr;
    QPushButton* 退出软件 = nullptr;

    QTimer* Timer1 = nullptr;

    // The composition of the last mock exam started.
    TQuesNumInfo FQuesNumInfo;

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void BuildPictures();
    void BuildMenu();
    void BuildStatusBar();
    QPushButton* AddMenuButton(const char* name, const QString& iconFile, int row);
    void ShowBankContents(const BankBranding& branding);
    void 试题练习Click();
    void 分类练习Click();
    void 模拟考试Click();
    void 错题练习1Click();
    void 学习记录Click();
    void 相关法规Click();
    void 软件说明Click();
    void 退出软件Click();
    void EndProgram();
    void TakeBackKeys();
    void Timer1Timer();

    Activities m_windows;
    bool m_shownOnce = false;
    bool m_startFailed = false;
};
