#pragma once

#include "AnswerButtons.h"
#include "QuestionList.h"

// What a practice and an exam do alike: walk a question list one question
// at a time, with the working answer of the question on display, and store
// that answer into the question being left.
class QuestionSession : public AnswerButtons {
public:
    QuestionList List;

    // Stores the working answer into question `index`, judges it and makes
    // it the current record; false when the index is outside the list.
    bool StoreAnswer(int index);

    // Navigation: each stores the answer on display first; true when another
    // question must be drawn.
    bool MovePrevious();
    bool MoveNext();
};
