#pragma once

#include "DropDownComboBox.h"

#include <QDialog>

class QLabel;
class QPushButton;
class TForm2;

// Wrong-question review: a chapter, how often a question was answered wrongly
// and a question type pick the questions that the practice window then runs
// as a review. The window stays open after a review for the next one.
// Created once at start-up, hidden, and reused for the whole run.
class TForm9 : public QDialog {
    Q_OBJECT

public:
    explicit TForm9(QWidget* parent = nullptr);

    void SetPracticeWindow(TForm2* practice) { m_practice = practice; }

    DropDownComboBox* 章节 = nullptr;
    QComboBox* 答错次数 = nullptr;
    QComboBox* 题型 = nullptr;
    QPushButton* sBitBtn1 = nullptr;
    QPushButton* sBitBtn2 = nullptr;

    // Refills the chapter list; runs each time it is about to drop down.
    void 章节DropDown();
    void StartReview();  // "开始复习"

protected:
    void showEvent(QShowEvent* event) override;
    void done(int result) override;

private:
    QComboBox* AddChoice(QComboBox* combo, const char* name, const QString& caption, int top);

    TForm2* m_practice = nullptr;
};
