#pragma once

#include "practice/PracticeMarks.h"

#include <QDialog>
#include <functional>

class QCheckBox;
class QLabel;
class QPushButton;

// The practice result: a summary and the question whether to end. "确定"
// ends the practice through OnConfirm; "返回" and the close box go back.
class TForm10 : public QDialog {
    Q_OBJECT

public:
    explicit TForm10(QWidget* parent = nullptr);

    QLabel* 信息 = nullptr;
    QLabel* 结果 = nullptr;
    QCheckBox* IsBC = nullptr;
    QPushButton* 确定 = nullptr;
    QPushButton* 返回 = nullptr;

    // The texts of one end of a practice: how many questions are still
    // unanswered, how many there are and how many were answered right.
    void ShowSummary(const PracticeMarks::Summary& summary);

    // Set by the practice window before each showing; runs on "确定".
    std::function<void(bool saveProgress)> OnConfirm;

    void 确定Click();
    void 返回Click();

protected:
    void done(int result) override;
};
