#pragma once

#include <QDialog>

class QLabel;
class QPushButton;
class QTextEdit;
class TForm6;

// The exam notice: the rules kept in the bank, between the main window's
// "模拟考试" and the exam. The paper and the exam length are set before it
// opens; "开始考试" shows the exam window beside the main window and closes
// the notice, "返回" and the close box only close it.
class TForm8 : public QDialog {
    Q_OBJECT

public:
    explicit TForm8(QWidget* parent = nullptr);

    void SetExamWindow(TForm6* examWindow) { m_exam = examWindow; }

    QLabel* sLabel1 = nullptr;
    QTextEdit* 考试须知 = nullptr;
    QPushButton* sBitBtn1 = nullptr;  // 开始考试
    QPushButton* sBitBtn2 = nullptr;  // 返回

    void sBitBtn1Click();
    void sBitBtn2Click();

protected:
    void showEvent(QShowEvent* event) override;

private:
    void FormShow();

    TForm6* m_exam = nullptr;
};
