#pragma once

#include "practice/PracticeEngine.h"
#include "practice/PracticeMarks.h"

#include <QDialog>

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
    QLabel* HelpText = nullptr;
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
    void 更改题号Enter();
    void 结束Click();
    void 删除错题Click();
    void UpdateCounters();

    void setVisible(bool visible) override;

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    void reject() override;
    void keyPressEvent(QKeyEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void BuildBottomBar();
    void FormShow();
    void ShowQuestion(int index);
    void SyncAnswerButtons();
    void ApplyAnswerButtons();
    void ShowVerdict(bool right);
    void CheckAndMaybeAdvance();
    void HandleKey(QKeyEvent* key, QObject* receiver);
    void StoreWorkingAnswer();
    // The marks pass and the result texts.
    PracticeMarks::Summary FinishPractice();
    void ConfirmEnd(bool saveProgress);

    PracticeMarks m_marks;
    TForm10* m_result = nullptr;
    const QEvent* m_lastKey = nullptr;
    bool m_practising = false;
};
