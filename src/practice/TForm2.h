#pragma once

#include "PracticeEngine.h"

#include <QDialog>
#include <array>

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QuestionView;
class TForm10;
class TForm13;

// The practice window: one practice over the list a starter loaded, with an
// instant verdict per answer. Starters fill Engine (list, position, resume,
// review mode, progress name), set the caption and exec() the window.
class TForm2 : public QDialog {
    Q_OBJECT

public:
    explicit TForm2(QWidget* parent = nullptr);
    ~TForm2() override;

    PracticeEngine Engine;
    QuestionList& Questions() { return Engine.List; }
    bool FCanClose = false;

    void SetResultWindow(TForm10* resultWindow) { m_result = resultWindow; }
    void SetViewer(TForm13* viewer);

    // The question area and the answer controls it owns.
    QuestionView* View = nullptr;

    // Bottom bar.
    QLabel* 总题数 = nullptr;
    QLabel* 已答题数 = nullptr;
    QLabel* 未答题数 = nullptr;
    QLabel* 答对题数 = nullptr;
    QLabel* 答错题数 = nullptr;
    QLineEdit* 更改题号 = nullptr;
    QPushButton* 上一题 = nullptr;
    QPushButton* 下一题 = nullptr;
    QPushButton* 结束 = nullptr;
    QPushButton* 删除错题 = nullptr;
    QCheckBox* IsDD = nullptr;

    // What the user does; tests call these as a click would.
    void 答题Click(int button);  // 1..4
    void 提交Click();
    void 上一题Click();
    void 下一题Click();
    void 题号Click();
    void 结束Click();
    void 删除错题Click();

private:
    // ...
    TForm10* m_result = nullptr;
};
