/*
 * Keeps the four answer buttons in step with the working answer: toggling edits Pressed, and
 * collecting reads it back through Captions.
 */
#include "AnswerButtons.h"

QString AnswerButtons::ToggleAnswer(int button) {
    // An index outside 0..3 changes nothing and just returns the current answer.
    if (button < 0 || button >= int(Pressed.size()))
        return CollectAnswer();
    Pressed[size_t(button)] = !Pressed[size_t(button)];
    // Pressing the one pressed button in single choice or true/false releases it and leaves an
    // empty answer; multiple choice toggles each button on its own.
    if (FQuestionKind == 0 || FQuestionKind == 1) {
        for (size_t i = 0; i < Pressed.size(); ++i)
            if (int(i) != button)
                Pressed[i] = false;
    }
    return CollectAnswer();
}

QString AnswerButtons::CollectAnswer() const {
    QString answer;
    for (size_t i = 0; i < Pressed.size(); ++i)
        if (Pressed[i])
            answer += Captions[i];
    return answer;
}
