#pragma once

#include <QString>

// The one rule of what counts as right, for practice, exam and display alike:
// exactly the right answer, the same characters in the same order.
inline bool IsRightAnswer(const QString& answer, const QString& rightAnswer) { return answer == rightAnswer; }

// "N" when an answer is right, else "Y".
inline QString JudgeAnswer(const QString& answer, const QString& rightAnswer) {
    return IsRightAnswer(answer, rightAnswer) ? QStringLiteral("N") : QStringLiteral("Y");
}

// One question of a loaded list: a copy of its bank row plus the answer the
// user gives and its verdict.
struct AAskInfo {
    int ID = 0;             // position in its list
    QString AskID;          // TitleID
    QString ACellID;        // exam card cell: column then row, in decimal
    QString ACellCaption;   // exam card cell text: position + 1
    int ARow = 0;
    int ACol = 0;
    QString AskTitle;
    QString AskItem;        // options separated by "|"
    QString AskType;        // "单选", "多选" or "判断"
    double AskValue = 0;
    QString RightAnswer;
    QString AskAnswer;      // empty: not answered
    QString AskAnswerKey;   // explanation; never shown
    QString IsError = QStringLiteral("N");  // "Y" wrong, "N" right or not judged
    QString FileExt;        // ".jpg", ".swf", anything else: no media

    // The stored answer is the right one.
    bool AnsweredRight() const { return IsRightAnswer(AskAnswer, RightAnswer); }

    // Stores an answer and judges it. An empty answer keeps the verdict, so a
    // wrong answer stays counted even if it is later cleared.
    void StoreAnswer(const QString& answer) {
        AskAnswer = answer;
        if (!answer.isEmpty())
            IsError = JudgeAnswer(answer, RightAnswer);
    }
};
