#pragma once

#include "history/SessionRecorder.h"
#include "practice/PracticeEngine.h"
#include "practice/PracticeMarks.h"
#include "ui/AnswerControls.h"

#include <QDialog>
#include <functional>

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QuestionView;
class StudyHistory;
class TForm10;
class TForm13;

// The practice window: one practice over the list a starter loaded, with an
// instant verdict per answer. Starters start it through StartPractice.
class TForm2 : public QDialog {
    Q_OBJECT

public:
    explicit TForm2(QWidget* parent = nullptr);
    ~TForm2() override;

    // What a starter asks for: the caption, how the practice is kept, and
    // how its questions are loaded (false: none found).
    struct PracticeRequest {
        QString caption = {};
        // A review saves no position and starts at the first question; any
        // other practice saves its position under progressName and offers
        // to resume where the last one under that name stopped.
        SessionKind kind = SessionKind::Bank;
        QString progressName = {};
        // The name the study record keeps the practice under; the progress
        // name when empty.
        QString recordName = {};
        std::function<bool(QuestionList& list)> load = {};
    };
    // The one way a practice starts: loads it and runs this window modally.
    // False, with the window not shown, when no question was found or the
    // bank failed; the starter names the failure.
    bool StartPractice(const PracticeRequest& request);

    PracticeEngine Engine;
    QuestionList& Questions() { return Engine.List; }
    bool FCanClose = false;

    void SetResultWindow(TForm10* resultWindow) { m_result = resultWindow; }
    void SetViewer(TForm13* viewer);
    // Where each end of a practice is recorded; none records nothing.
    void SetHistory(StudyHistory* history) { m_history = history; }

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
    QWidget* BuildCounters(QWidget* bar);
    QWidget* BuildHelp(QWidget* bar);
    QWidget* BuildNavigation(QWidget* bar);
    void BuildNumberJump(QWidget* navigation);
    QWidget* BuildResult(QWidget* bar);
    bool PreparePractice(const PracticeRequest& request);
    void FormShow();
    void ShowQuestion(int index);
    void SyncAnswerButtons();
    void CheckAndMaybeAdvance();
    void HandleKey(QKeyEvent* key);
    void StoreWorkingAnswer();
    // The marks pass and the result texts.
    PracticeMarks::Summary FinishPractice();
    void ConfirmEnd(bool saveProgress);
    void RecordHistory(const PracticeMarks::Summary& summary);

    PracticeMarks m_marks;
    AnswerControls m_controls;
    TForm10* m_result = nullptr;
    bool m_practising = false;
    StudyHistory* m_history = nullptr;
    SessionRecorder m_record;
    SessionKind m_kind = SessionKind::Bank;
    QString m_recordName;
};
