/*
 * Runs the start of a bank or category practice: it reads the saved position and asks about
 * resuming before load fills the engine's list, then marks the engine as a non-review practice
 * under progressName.
 */
#include "PracticeStart.h"

#include "common/MessageBoxes.h"
#include "practice/PracticeEngine.h"
#include "practice/Progress.h"

bool PrepareResumablePractice(Tdm& module, PracticeEngine& engine, const QString& progressName,
                              const std::function<bool(QuestionList&)>& load) {
    const int saved = LoadProgress(module, progressName);
    // A negative saved position means nothing was stored, and then no question is asked.
    const bool resume = saved >= 0 && Messages().Question(QStringLiteral("是否要加载到上次练习进度？"));
    if (!load(engine.List))
        return false;
    // Loading resets the position, so the saved one goes in afterwards.
    engine.List.FCurrentIndex = saved;
    engine.FResume = resume;
    engine.FReviewMode = false;
    engine.FProgressName = progressName;
    return true;
}
