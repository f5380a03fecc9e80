#include "PracticeEngine.h"

int PracticeEngine::StartIndex() const { return FResume ? List.FCurrentIndex : 0; }
QString PracticeEngine::ToggleAnswer(int) { return {}; }
QString PracticeEngine::CollectAnswer() const { return {}; }
bool PracticeEngine::CheckCurrentAnswer() { return false; }
QString PracticeEngine::JudgeAnswer(const QString& answer, const QString& rightAnswer) {
    return answer == rightAnswer ? QStringLiteral("N") : QStringLiteral("Y");
}
void PracticeEngine::StoreAnswer(int) {}
bool PracticeEngine::MovePrevious() { return false; }
bool PracticeEngine::MoveNext() { return false; }
PracticeEngine::Counters PracticeEngine::UpdateCounters() const { return {}; }
