#pragma once

#include <QLabel>
#include <QWidget>
#include <array>
#include <functional>
#include <memory>

class QCheckBox;
class QPushButton;
class MoviePlayer;
class QuestionList;
struct AAskInfo;
struct AnswerButtons;
class TForm13;

// The question area shared by the practice and the exam windows: title line,
// options, picture or movie with its play bar, and the answer controls. The
// two modes carry every difference between the windows; the engines decide
// which question is current and call ShowQuestion.
class QuestionView : public QWidget {
    Q_OBJECT

public:
    enum class Mode { Practice, Exam };

    explicit QuestionView(Mode mode, QWidget* parent = nullptr);

    Mode ViewMode() const { return m_mode; }
    // Which window the media viewer reports back to: 0 practice, 1 exam.
    int CallerId() const { return m_mode == Mode::Practice ? 0 : 1; }

    void SetList(QuestionList* list) { m_list = list; }
    // Puts another player in PlaySWF's place (tests record the commands with a fake).
    void ReplacePlayer(std::unique_ptr<MoviePlayer> player);
    void SetViewer(TForm13* viewer);
    // Exam: called with the card cell of each question shown.
    std::function<void(int row, int col)> SelectCardCell;

    void ShowQuestion(int index);
    void SetAnswerButtons(const QString& askType);
    void HideOptionsAndButtons();
    void MarkChosenAnswer(const QString& answer);
    // "您选择的答案:" and the answer, or that there is none yet.
    void ShowWorkingAnswer(const QString& answer);
    // Practice only: "您答对了！" in green or "您答错了！" in red.
    void ShowVerdict(bool right);
    // "标准答案:" and the record's right answer; the practice shows it only
    // while 显示标准答案 is ticked. No record clears it.
    void ShowRightAnswer(const AAskInfo* record);
    // The answer buttons' pressed states, captions and kind, to and from an engine.
    void ReadAnswerButtons(AnswerButtons& buttons) const;
    void ShowAnswerButtons(const AnswerButtons& buttons);
    // A click on answer button `button` (0..3): the working answer in
    // buttons changes, the answer buttons and 当前答案 show it. Returns it.
    QString PressAnswer(AnswerButtons& buttons, int button);

    // Play bar.
    void 播放Click();
    void 暂停Click();
    void 重播Click();
    void 停止Click();
    void 大屏Click();
    void 图片DblClick();

    int FQuestionKind = 0;  // 0 single choice, 1 true/false, 2 multiple choice
    bool FMovieStopped = false;
    QString FMoviePath;
    int CurrentCardRow = 0;
    int CurrentCardCol = 0;

    // The question area.
    QLabel* TitleCaption = nullptr;
    QWidget* 选项板 = nullptr;
    std::array<QLabel*, 4> 选项{};
    QWidget* MediaPanel = nullptr;
    QLabel* 图片 = nullptr;
    MoviePlayer* PlaySWF = nullptr;
    QWidget* 播控版 = nullptr;
    QPushButton* 播放 = nullptr;
    QPushButton* 暂停 = nullptr;
    QPushButton* 重播 = nullptr;
    QPushButton* 停止 = nullptr;
    QPushButton* 大屏 = nullptr;

    // The answer controls, laid out on AnswerPanel; a window may move them
    // into its own bars.
    QWidget* AnswerPanel = nullptr;
    std::array<QPushButton*, 4> 答题{};
    QPushButton* 答题5 = nullptr;  // exam only, always hidden
    QPushButton* 提交 = nullptr;
    QLabel* 题型 = nullptr;
    QLabel* 题号 = nullptr;       // practice only
    QLabel* 当前答案 = nullptr;
    QLabel* 标准答案 = nullptr;
    QLabel* 答题结果 = nullptr;   // practice only
    QCheckBox* IsBZ = nullptr;    // practice only: "显示标准答案"

    static QColor ReleasedColor() { return QColor(0, 0, 255); }
    static QColor PressedColor() { return QColor(0, 128, 0); }
    static QColor WrongColor() { return QColor(255, 0, 0); }
    static QColor UnansweredColor() { return QColor(0, 128, 128); }

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void BuildQuestionArea();
    void BuildTitleLine();
    void BuildOptionPanel();
    void BuildMediaPanel();
    void BuildPlayBar();
    void BuildAnswerPanel();
    void BuildAnswerButtons();
    void BuildPracticeLabels();
    void BuildExamLabels();
    void LayOutOptions();
    void ShowOptions(const AAskInfo& record);
    void ShowAnswerState(const AAskInfo& record);
    void ShowMedia(const AAskInfo& record);
    void LoadMovie(const QByteArray& bytes, const QString& extension);
    void SetVerdict(const QString& text, const QColor& color);
    QList<MoviePlayer*> BothPlayers() const;

    Mode m_mode;
    QuestionList* m_list = nullptr;
    TForm13* m_viewer = nullptr;
};
