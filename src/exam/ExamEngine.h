#pragma once

#include "lists/AnswerButtons.h"
#include "lists/QuestionList.h"

#include <QString>
#include <array>

// The logic of one mock exam, without widgets: the paper and the position,
// the working answer (the four answer buttons' pressed states and captions),
// the answer card's geometry and the countdown. The exam window mirrors this
// state on screen and forwards the user's actions here; the countdown moves
// only when Tick() is called, so the caller owns the clock.
class ExamEngine : public AnswerButtons {
public:
    // Card cells are this wide; the column count follows from the work area.
    static constexpr int CellWidth = 40;
    static constexpr int CellHeight = 33;

    QuestionList List;
    int FExamSeconds = 0;
    int FElapsed = 0;
    bool FExamOver = false;

    int CardColumns = 0;
    int CardRows = 0;

    // A fresh exam over the paper already in List: first question, full time.
    void Start();

    // Stores the working answer into question `index` and judges it; false
    // when the index is outside the paper.
    bool StoreAnswer(int index);

    // Navigation: each stores the answer on display first; true when another
    // question must be drawn.
    bool MovePrevious();
    bool MoveNext();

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
