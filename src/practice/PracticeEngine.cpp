#include "PracticeEngine.h"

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
    return CollectAnswer() == List.FCurrentQuestion->RightAnswer;
}

void PracticeEngine::StoreAnswer(int index) {
    if (!List.IsValidIndex(index))
        return;
    List.FCurrentQuestion = &List.At(index);
    List.FCurrentQuestion->StoreAnswer(CollectAnswer());
}

bool PracticeEngine::MovePrevious() {
    StoreAnswer(List.FCurrentIndex);
    return List.StepBack();
}

bool PracticeEngine::MoveNext() {
    StoreAnswer(List.FCurrentIndex);
    return List.StepForward();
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
        if (record.AskAnswer == record.RightAnswer)
            ++counters.correct;
        else
            ++counters.wrong;
    }
    return counters;
}
