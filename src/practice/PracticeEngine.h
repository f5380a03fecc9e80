#pragma once

#include "lists/QuestionList.h"

#include <QString>
#include <array>

// The logic of one practice, without widgets: the question list and the
// position, the working answer (the four answer buttons' pressed states and
// captions), verdicts and counters. The practice window mirrors this state on
// screen and forwards the user's actions here.
class PracticeEngine {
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

    // The answer buttons as the question view set them up.
    std::array<bool, 4> Pressed{};
    std::array<QString, 4> Captions{QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("C"),
                                    QStringLiteral("D")};
    int FQuestionKind = 0;  // 0 single choice, 1 true/false, 2 multiple choice

    // Position at which a practice opens: the saved one when resuming, else the first.
    int StartIndex() const;

    // Toggles answer button `button` (0..3); in single choice and true/false
    // the others are released. Returns the working answer.
    QString ToggleAnswer(int button);
    QString CollectAnswer() const;
    bool CheckCurrentAnswer();  // also makes the record at FCurrentIndex current
    static QString JudgeAnswer(const QString& answer, const QString& rightAnswer);
    void StoreAnswer(int index);

    // Navigation: true when a question must be redrawn.
    bool MovePrevious();
    bool MoveNext();

    Counters UpdateCounters() const;
};
