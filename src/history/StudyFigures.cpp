/*
 * Gathers what the study record window shows for one bank. Score bands and the pass line come from
 * the bank module, and so does every chapter with its count of questions marked wrong now. Then,
 * when a history file exists, the record supplies sessions, answer totals, exams and per-chapter
 * tallies. ReadStudyFigures runs these steps in order and sorts the chapters last, so their rates
 * come from the filled tallies. PassLine and SortWeakestFirst work only on the vectors passed to
 * them and can be called on their own.
 */
#include "StudyFigures.h"

#include "SessionKind.h"
#include "StudyHistory.h"
#include "store/Tdm.h"

#include <QHash>
#include <algorithm>

std::optional<double> ChapterFigures::RightRate() const {
    if (judged <= 0)
        return std::nullopt;
    return double(right) / judged;
}

std::optional<double> StudyFigures::RightRate() const {
    if (judged <= 0)
        return std::nullopt;
    return double(right) / judged;
}

// Only the lowest band of each kind counts. Bands fail at 0, pass at 60 and pass at 85 give 60. A
// pass band at 0 beside a fail band at 0 gives none, as does a list with no fail band or no pass
// band.
std::optional<double> PassLine(const std::vector<ScoreBand>& bands) {
    std::optional<qint64> lowestFail;
    std::optional<qint64> lowestPass;
    for (const ScoreBand& band : bands) {
        std::optional<qint64>& lowest = IsFailGrade(band.Titles) ? lowestFail : lowestPass;
        if (!lowest || band.MinDF < *lowest)
            lowest = band.MinDF;
    }
    if (!lowestFail || !lowestPass || *lowestPass <= *lowestFail)
        return std::nullopt;
    return double(*lowestPass);
}

void SortWeakestFirst(std::vector<ChapterFigures>& chapters) {
    std::stable_sort(chapters.begin(), chapters.end(), [](const ChapterFigures& a, const ChapterFigures& b) {
        // Judged chapters go before unjudged ones whatever their other figures.
        if ((a.judged > 0) != (b.judged > 0))
            return a.judged > 0;
        if (a.judged > 0) {
            // right/judged compared without division: no rounding decides.
            const qint64 left = qint64(a.right) * b.judged;
            // Widened to qint64 so the products cannot overflow int. For 3/4 against 5/7 the
            // products are 3*7=21 and 5*4=20, so the 5/7 chapter, the lower rate, comes first.
            const qint64 right = qint64(b.right) * a.judged;
            if (left != right)
                return left < right;
        }
        if (a.wrongNow != b.wrongNow)
            return a.wrongNow > b.wrongNow;
        // Two unjudged chapters reach here with equal judged counts (both 0), so they are ordered
        // by wrongNow alone; the stable sort keeps ties in their order.
        return a.judged > b.judged;
    });
}

namespace {

// The record's part: sessions, totals, exams, and the tallies of the chapters already listed.
void FillFromRecord(StudyFigures& figures, const HistoryDb& record, const QString& bank) {
    figures.sessions = record.Sessions(bank);
    const HistoryDb::AnswerTotals totals = record.Totals(bank);
    figures.questionsPractised = totals.questions;
    figures.judged = totals.judged;
    figures.right = totals.right;
    const QString exam = SessionKindCode(SessionKind::Exam);
    // Sessions are newest first, so walking them backwards pushes exams oldest first and leaves
    // the newest at back() for lastScore.
    for (auto it = figures.sessions.rbegin(); it != figures.sessions.rend(); ++it) {
        // Sessions of other kinds and exams without a score are left out of exams, bestScore and
        // examsTaken.
        if (it->kind != exam || !it->score)
            continue;
        figures.exams.push_back({it->endedAt, *it->score, it->fullScore, it->grade});
        if (!figures.bestScore || *it->score > *figures.bestScore)
            figures.bestScore = *it->score;
    }
    figures.examsTaken = int(figures.exams.size());
    if (!figures.exams.empty())
        figures.lastScore = figures.exams.back().score;

    // Indexed by chapter name; a tally whose chapter is not in the listing is never looked up.
    QHash<QString, HistoryDb::ChapterTally> tallies;
    for (const HistoryDb::ChapterTally& tally : record.ChapterTallies(bank))
        tallies.insert(tally.chapter, tally);
    for (ChapterFigures& chapter : figures.chapters) {
        // A chapter with no tally gets the figures of a default-constructed ChapterTally.
        const HistoryDb::ChapterTally tally = tallies.value(chapter.chapter);
        chapter.judged = tally.judged;
        chapter.right = tally.right;
        chapter.seen = tally.seen;
    }
}

}  // namespace

StudyFigures ReadStudyFigures(StudyHistory& history, Tdm& module) {
    StudyFigures figures;
    // Sorted by MinDF before PassLine runs, giving the lowest-first order of the bands field;
    // bands with equal MinDF keep their read order.
    figures.bands = ReadScoreBands(module);
    std::stable_sort(figures.bands.begin(), figures.bands.end(),
                     [](const ScoreBand& a, const ScoreBand& b) { return a.MinDF < b.MinDF; });
    figures.passLine = PassLine(figures.bands);

    // Every chapter of the bank, in the order the category list shows them,
    // with the questions marked wrong in it now.
    SqlStatement chapters = module.DB.Prepare(QStringLiteral(
        "select Sections, sum(case when ErrorNum > 0 then 1 else 0 end) from BankTestlib "
        "where Sections is not null and Sections <> '' group by Sections order by min(Subjects), Sections"));
    // Each chapter starts with no judgements; only wrongNow comes from the bank here.
    while (chapters.Step())
        figures.chapters.push_back({chapters.Text(0), 0, 0, 0, int(chapters.Integer(1))});

    // With no history file the chapters keep their zero tallies and sessions stays empty, so
    // Empty() holds.
    const HistoryDb* record = history.ForReading();
    if (record)
        FillFromRecord(figures, *record, history.BankIdentity(module));
    // Sorting after FillFromRecord lets the recorded rates decide the order.
    SortWeakestFirst(figures.chapters);
    return figures;
}
