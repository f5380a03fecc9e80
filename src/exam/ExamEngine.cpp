/*
 * Drives one mock exam over the paper in List: starting, laying questions out on the answer card,
 * finding a question from its cell, listing cells for review, and counting down. BuildAnswerCard
 * must run before QuestionAtCell, SelectCardQuestion or CellsToReview, because they read the ARow,
 * ACol and ACellCaption it writes. Tick adds one second to FElapsed against FExamSeconds.
 */
#include "ExamEngine.h"

#include "lists/MarksWriter.h"

#include <algorithm>

void ExamEngine::Start() {
    FExamOver = false;
    FElapsed = 0;
    List.FCurrentIndex = 0;
}

int ExamEngine::ColumnsForWidth(int workAreaWidth) {
    // A work area narrower than one cell still gets one column.
    return std::max((workAreaWidth - 15) / CellWidth, 1);
}

void ExamEngine::BuildAnswerCard(int lastIndex, int workAreaWidth) {
    // Questions past lastIndex are not given a cell here.
    const int count = std::min(lastIndex + 1, List.Count());
    CardColumns = ColumnsForWidth(workAreaWidth);
    // Rows round up: 23 questions in 10 columns give 2 + 1 = 3 rows.
    CardRows = count / CardColumns + (count % CardColumns > 0 ? 1 : 0);
    for (int k = 0; k < count; ++k) {
        AAskInfo& record = List.At(k);
        record.ARow = k / CardColumns;
        record.ACol = k % CardColumns;
        record.ACellCaption = QString::number(k + 1);
        // Column and row are joined with no separator, so column 1 row 12 and column 11 row 2 both
        // give "112".
        record.ACellID = QString::number(record.ACol) + QString::number(record.ARow);
    }
}

QString ExamEngine::CellText(const AAskInfo& record) {
    return record.ACellCaption + QLatin1Char('\n') + record.AskAnswer;
}

int ExamEngine::QuestionAtCell(int row, int col) const {
    for (int i = 0; i < List.Count(); ++i) {
        const AAskInfo& record = List.At(i);
        // A record with an empty caption or title is skipped, even when its row and column match.
        if (record.ARow == row && record.ACol == col && !record.ACellCaption.isEmpty() && !record.AskTitle.isEmpty())
            return i;
    }
    return -1;
}

bool ExamEngine::SelectCardQuestion(int row, int col) {
    const int index = QuestionAtCell(row, col);
    if (index < 0)
        return false;
    // FCurrentIndex takes the record's ID, not its position i in the list.
    List.FCurrentIndex = List.At(index).ID;
    return true;
}

std::vector<ExamEngine::Cell> ExamEngine::CellsToReview() const {
    std::vector<Cell> cells;
    for (const AAskInfo& record : List.FQuestions)
        if (MarksWriter::Classify(record) != MarksWriter::Class::Right)
            cells.push_back({record.ARow, record.ACol});
    return cells;
}

ExamEngine::TickResult ExamEngine::Tick() {
    ++FElapsed;
    // An exam of no time is over at its first tick; the panel never shows
    // less than nothing.
    return {RemainingText(std::max(FExamSeconds - FElapsed, 0)), FElapsed >= FExamSeconds};
}

QString ExamEngine::RemainingText(int seconds) {
    auto twoDigits = [](int value) { return QStringLiteral("%1").arg(value, 2, 10, QLatin1Char('0')); };
    // Example: 3725 seconds gives 3725 / 3600 = 1, 3725 / 60 % 60 = 2 and 3725 % 60 = 5, which
    // reads "01:02:05".
    return QStringLiteral("剩余时间:") + twoDigits(seconds / 3600) + QLatin1Char(':') + twoDigits(seconds / 60 % 60) +
           QLatin1Char(':') + twoDigits(seconds % 60);
}
