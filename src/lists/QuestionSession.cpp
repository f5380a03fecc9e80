/*
 * Saves the displayed answer into the current question before each move, whatever the move then
 * does.
 */
#include "QuestionSession.h"

bool QuestionSession::StoreAnswer(int index) {
    if (!List.IsValidIndex(index))
        return false;
    // Repointed so that later code reads the record just judged.
    List.FCurrentQuestion = &List.At(index);
    List.FCurrentQuestion->StoreAnswer(CollectAnswer());
    return true;
}

bool QuestionSession::MovePrevious() {
    StoreAnswer(List.FCurrentIndex);
    return List.StepBack();
}

bool QuestionSession::MoveNext() {
    StoreAnswer(List.FCurrentIndex);
    return List.StepForward();
}
