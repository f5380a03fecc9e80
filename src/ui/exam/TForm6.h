#pragma once

#include "exam/ExamEngine.h"
#include "exam/ExamScoring.h"
#include "history/SessionRecorder.h"
#include "ui/AnswerControls.h"

#include <QDialog>

class AnswerCard;
class QCheckBox;
class QKeyEvent;
class QLabel;
class QPushButton;
class QTimer;
class QuestionView;
class StudyHistory;
class TForm7;
class TForm13;

// The exam window: one timed mock exam over the paper the main window built,
// beside the usable main window. The main window fills Questions() and the
// exam length, then the notice shows this window; every showing starts a
// fresh exam. It closes only once the exam is over.
class TForm6 : public QDialog {
    Q_OBJECT

public:
    explicit TForm6(QWidget* parent = nullptr);
    ~TForm6() override;

    ExamEngine Engine;
    QuestionList& Questions() { return Engine.List; }
    void SetExamSeconds(int seconds) { Engine.FExamSeconds = seconds; }

    void SetResultWindow(TForm7* resultWindow) { m_result = resultWindow; }
    void SetViewer(TForm13* viewer);
    // Where each hand-in is recorded; none records nothing.
    void SetHistory(StudyHistory* history) { m_history = history; }

    // The question area and the answer controls it owns.
    QuestionView* View = nullptr;

    QWidget* 显示版 = nullptr;
    QWidget* sPanel3 = nullptr;  // candidate column
    QLabel* 照片 = nullptr;
    QWidget* 操作板 = nullptr;
    QLabel* 时间 = nullptr;
    QWidget* sPanel4 = nullptr;
    QWidget* sPanel5 = nullptr;
    QLabel* 提示 = nullptr;
    QLabel* sLabel2 = nullptr;   // help text
    QCheckBox* IsZD = nullptr;
    QWidget* sPanel2 = nullptr;  // button block
    QPushButton* 上一题 = nullptr;
    QPushButton* 下一题 = nullptr;
    QPushButton* 交卷 = nullptr;
    AnswerCard* 题卡表 = nullptr;
    QTimer* 计时 = nullptr;

    // What the user and the clock do; tests call these as the event would.
    void 答题Click(int button);  // 1..4
    void 提交Click();
    void 上一题Click();
    void 下一题Click();
    void 交卷Click();
    void 计时Timer();
    void 题卡表MouseDown(int row, int col);
    void 题卡表MouseUp(int row, int col);

    void MarkWrongCells();

    void setVisible(bool visible) override;

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void reject() override;
    void keyPressEvent(QKeyEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void BuildCandidateColumn();
    void BuildControlStrip();
    void BuildMiddleBlock();
    void BuildStatusRow();
    void BuildButtonBlock();
    void FormShow();
    void PlaceOnWorkArea();
    QRect WorkArea() const;
    void ShowQuestion(int index);
    void SyncAnswerButtons();
    void StoreAnswer(int index);
    void RewriteCell(int index);
    void BuildAnswerCard(int lastIndex);
    // Scores, writes the marks, fills the result; the marks' write failure, if any.
    ExamScore ScoreExam();
    void RecordHistory(const ExamScore& score, const QString& grade);

    ExamMarks m_marks;
    AnswerControls m_controls;
    TForm7* m_result = nullptr;
    bool m_running = false;  // shown and not yet hidden: the key filter is installed
    StudyHistory* m_history = nullptr;
    SessionRecorder m_record;
};
