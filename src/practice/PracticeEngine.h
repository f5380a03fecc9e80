#pragma once

#include "lists/AnswerButtons.h"
#include "lists/QuestionList.h"

#include <QString>
#include <array>

// The logic of one practice, without widgets: the question list and the
// position, the working answer (the four answer buttons' pressed states and
// captions), verdicts and counters. The practice window mirrors this state on
// screen and forwards the user's actions here.
class PracticeEngine : public AnswerButtons {
public:
    struct Counters {
        int total = 0;
        int answered = 0;
        int unanswered = 0;
        int correct = 0;
        int wrong = 0;
    };

    QuestionList List;
    bool FResume = false;
    bool FReviewMode = false;
    QString FProgressName;

    // Position at which a practice opens: the saved one when resuming, else the first.
    int StartIndex() const;

    bool CheckCurrentAnswer();  // also makes the record at FCurrentIndex current
    void StoreAnswer(int index);

    // Navigation: true when a question must be redrawn.
    bool MovePrevious();
    bool MoveNext();

    Counters UpdateCounters() const;
};
