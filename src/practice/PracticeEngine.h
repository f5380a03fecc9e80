#pragma once

#include "lists/QuestionSession.h"

#include <QString>

// The logic of one practice, without widgets: the question list and the
// position, the working answer (the four answer buttons' pressed states and
// captions), verdicts and counters. The practice window mirrors this state on
// screen and forwards the user's actions here.
class PracticeEngine : public QuestionSession {
public:
    struct Counters {
        int total = 0;
        int answered = 0;
        int unanswered = 0;
        int correct = 0;
        int wrong = 0;
    };

    bool FResume = false;
    bool FReviewMode = false;
    QString FProgressName;

    // A practice over the list just loaded that saves its position under
    // progressName (a bank's name, or a category's): it opens at savedIndex
    // when resume is true, else at the first question.
    void StartResumable(const QString& progressName, int savedIndex, bool resume);
    // A wrong-question review over the list just loaded: it saves no
    // position and opens at the first question.
    void StartReview();

    // Position at which a practice opens: the saved one when resuming, else the first.
    int StartIndex() const;

    bool CheckCurrentAnswer();  // also makes the record at FCurrentIndex current

    // The position of the question numbered `text` as the user types it
    // (counting from 1), or -1 when it is no number of this list.
    int IndexOfNumber(const QString& text) const;

    Counters UpdateCounters() const;
};
