#pragma once

#include "lists/ExamPaper.h"

#include <QWidget>
#include <array>

class QLabel;
class QPushButton;
class QStatusBar;
class QTimer;

// The main window: opens the bank when first shown, shows its title,
// pictures and contact details, and starts every activity.
class TForm1 : public QWidget {
    Q_OBJECT

public:
    explicit TForm1(QWidget* parent = nullptr);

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
    QPushButton* AddMenuButton(const char* name, const QString& iconFile, int row);
    void ShowBankContents();
    void 试题练习Click();
    void 分类练习Click();
    void 模拟考试Click();
    void 错题练习1Click();
    void 相关法规Click();
    void 软件说明Click();
    void 退出软件Click();
    void EndProgram();
    void TakeBackKeys();
    void Timer1Timer();

    bool m_shownOnce = false;
    bool m_startFailed = false;
};
