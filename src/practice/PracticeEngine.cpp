#include "PracticeEngine.h"

void PracticeEngine::StartResumable(const QString& progressName, int savedIndex, bool resume) {
    // Loading resets the position, so the saved one goes in afterwards.
    List.FCurrentIndex = savedIndex;
    FResume = resume;
    FReviewMode = false;
    FProgressName = progressName;
}

void PracticeEngine::StartReview() {
    FResume = false;
    FReviewMode = true;
    FProgressName.clear();
}

int PracticeEngine::StartIndex() const {
    // A saved position past the end of a list that has since shrunk starts
    // the practice over rather than at nothing.
    if (FResume && List.IsValidIndex(List.FCurrentIndex))
        return List.FCurrentIndex;
    return 0;
}

bool PracticeEngine::CheckCurrentAnswer() {
    if (!List.IsValidIndex(List.FCurrentIndex))
        return false;
    List.FCurrentQuestion = &List.At(List.FCurrentIndex);
    return IsRightAnswer(CollectAnswer(), List.FCurrentQuestion->RightAnswer);
}

int PracticeEngine::IndexOfNumber(const QString& text) const {
    bool ok = false;
    const int number = text.toInt(&ok);
    return ok && List.IsValidIndex(number - 1) ? number - 1 : -1;
}

PracticeEngine::Counters PracticeEngine::UpdateCounters() const {
    Counters counters;
    counters.total = List.Count();
    for (const AAskInfo& record : List.FQuestions) {
        if (record.AskAnswer.isEmpty()) {
            ++counters.unanswered;
            continue;
        }
        ++counters.answered;
        if (record.AnsweredRight())
            ++counters.correct;
        else
            ++counters.wrong;
    }
    return counters;
}
