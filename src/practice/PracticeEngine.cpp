#include "PracticeEngine.h"

int PracticeEngine::StartIndex() const {
    // A saved position past the end of a list that has since shrunk starts
    // the practice over rather than at nothing.
    if (FResume && List.IsValidIndex(List.FCurrentIndex))
        return List.FCurrentIndex;
    return 0;
}

QString PracticeEngine::ToggleAnswer(int button) {
    if (button < 0 || button >= int(Pressed.size()))
        return CollectAnswer();
    Pressed[size_t(button)] = !Pressed[size_t(button)];
    if (FQuestionKind == 0 || FQuestionKind == 1) {
        for (size_t i = 0; i < Pressed.size(); ++i)
            if (int(i) != button)
                Pressed[i] = false;
    }
    return CollectAnswer();
}

QString PracticeEngine::CollectAnswer() const {
    QString answer;
    for (size_t i = 0; i < Pressed.size(); ++i)
        if (Pressed[i])
            answer += Captions[i];
    return answer;
}

bool PracticeEngine::CheckCurrentAnswer() {
    if (!List.IsValidIndex(List.FCurrentIndex))
        return false;
    List.FCurrentQuestion = &List.At(List.FCurrentIndex);
    return CollectAnswer() == List.FCurrentQuestion->RightAnswer;
}

QString PracticeEngine::JudgeAnswer(const QString& answer, const QString& rightAnswer) {
    return answer == rightAnswer ? QStringLiteral("N") : QStringLiteral("Y");
}

void PracticeEngine::StoreAnswer(int index) {
    if (!List.IsValidIndex(index))
        return;
    List.FCurrentQuestion = &List.At(index);
    List.FCurrentQuestion->StoreAnswer(CollectAnswer());
}

bool PracticeEngine::MovePrevious() {
    StoreAnswer(List.FCurrentIndex);
    if (List.FCurrentIndex - 1 < 0) {
        List.FCurrentIndex = 0;
        return false;
    }
    --List.FCurrentIndex;
    return true;
}

bool PracticeEngine::MoveNext() {
    StoreAnswer(List.FCurrentIndex);
    if (List.FCurrentIndex + 1 > List.FLastIndex) {
        List.FCurrentIndex = std::max(List.FLastIndex, 0);
        return false;
    }
    ++List.FCurrentIndex;
    return true;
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
