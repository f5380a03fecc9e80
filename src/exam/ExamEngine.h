#pragma once

#include "lists/QuestionSession.h"

#include <QString>
#include <vector>

// The logic of one mock exam, without widgets: the paper and the position,
// the working answer (the four answer buttons' pressed states and captions),
// the answer card's geometry and the countdown. The exam window mirrors this
// state on screen and forwards the user's actions here; the countdown moves
// only when Tick() is called, so the caller owns the clock.
class ExamEngine : public QuestionSession {
public:
    // Card cells are this wide; the column count follows from the work area.
    static constexpr int CellWidth = 40;
    static constexpr int CellHeight = 33;

    int FExamSeconds = 0;
    int FElapsed = 0;
    bool FExamOver = false;

    int CardColumns = 0;
    int CardRows = 0;

    // A fresh exam over the paper already in List: first question, full time.
    void Start();

    // Lays the paper out on a card as wide as the work area: sets every
    // question's ACellCaption, ACellID, ARow and ACol.
    void BuildAnswerCard(int lastIndex, int workAreaWidth);
    static int ColumnsForWidth(int workAreaWidth);
    // Number on the first line, stored answer on the second.
    static QString CellText(const AAskInfo& record);
    // The question shown in a card cell, found by its cell rather than by
    // ACellID (which two cells of a large card can share); -1 for none.
    int QuestionAtCell(int row, int col) const;
    // Makes the question of a cell current; false when the cell holds none.
    bool SelectCardQuestion(int row, int col);

    struct Cell {
        int row = 0;
        int col = 0;
        bool operator==(const Cell&) const = default;
    };
    // The cells a review after hand-in shows in red: the questions answered
    // wrongly or not at all, in paper order.
    std::vector<Cell> CellsToReview() const;

    // One second of the countdown: the text for the time panel, and whether
    // the exam is to be handed in now (at the tick that shows zero; at the
    // first tick of an exam with no time).
    struct TickResult {
        QString text;
        bool handIn = false;
    };
    TickResult Tick();
    static QString RemainingText(int seconds);
};
