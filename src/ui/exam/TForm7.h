#pragma once

#include <QDialog>

class QLabel;
class QPushButton;
struct ExamScore;
struct ScoreBand;

// The exam result. Its labels keep their texts from one hand-in to the next.
// exec() tells the exam window what the user chose: Review ("检测答错题及未答题"),
// Exit ("退出"), or Closed through the frame's close box (nothing further).
class TForm7 : public QDialog {
    Q_OBJECT

public:
    enum Outcome { Closed = QDialog::Rejected, Review = 2, Exit = 3 };

    explicit TForm7(QWidget* parent = nullptr);

    QLabel* 总题数 = nullptr;
    QLabel* 答对数 = nullptr;
    QLabel* 得分 = nullptr;
    QLabel* 及格 = nullptr;
    QLabel* 及格说明 = nullptr;
    QLabel* 信息 = nullptr;
    QPushButton* sBitBtn1 = nullptr;  // 检测答错题及未答题
    QPushButton* sBitBtn2 = nullptr;  // 退出

    // The result of one hand-in: the figures of the score and the band it
    // fell into, if any.
    void ShowScore(const ExamScore& score, const ScoreBand* band);
    // The band the score fell into, or none: then no grade at all, never the
    // grade an earlier exam left.
    void ShowGrade(const ScoreBand* band);

    void sBitBtn1Click() { done(Review); }
    void sBitBtn2Click() { done(Exit); }

protected:
    void showEvent(QShowEvent* event) override;
};
