/*
 * Keeps one HistorySession through a practice or exam and writes it into the study record. Start
 * clears it. RecordPractice or RecordExam then fill its counts and call Write, which stamps the
 * end time, reads the bank identity, and adds answer rows only for judgements the marks pass
 * wrote. Write catches DbError and hands back the message, so a failure reaches the caller as text
 * and is never thrown.
 */
#include "SessionRecorder.h"

#include "StudyHistory.h"
#include "lists/QuestionList.h"
#include "store/DbError.h"
#include "store/Tdm.h"

#include <QDateTime>
#include <QHash>
#include <QSet>

namespace {

// Each question's chapter, for the keys asked for.
QHash<QString, QString> ChaptersOf(Tdm& module, const QSet<QString>& keys) {
    QHash<QString, QString> chapters;
    // With no keys, no statement is prepared at all.
    if (keys.isEmpty())
        return chapters;
    chapters.reserve(keys.size());
    // One prepared statement is bound and Reset once per key. A key with no row gets no entry, and
    // value() later yields an empty chapter for it.
    if (module.DB.HasIndexOn(QStringLiteral("BankTestlib"), QStringLiteral("TitleID"))) {
        SqlStatement lookup =
            module.DB.Prepare(QStringLiteral("select Sections from BankTestlib where TitleID=? limit 1"));
        for (const QString& key : keys) {
            lookup.BindText(1, key);
            if (lookup.Step())
                chapters.insert(key, lookup.Text(0));
            lookup.Reset();
        }
        return chapters;
    }
    // Without the index a lookup per key would read the table once per key.
    SqlStatement all = module.DB.Prepare(QStringLiteral("select TitleID, Sections from BankTestlib"));
    while (all.Step()) {
        const QString key = all.Text(0);
        // When a TitleID appears on more than one row, the first row read keeps its chapter.
        if (keys.contains(key) && !chapters.contains(key))
            chapters.insert(key, all.Text(1));
    }
    return chapters;
}

}  // namespace

void SessionRecorder::Start(SessionKind kind, const QString& name) {
    // Clears every field so that counts, score and grade from the previous session are not carried
    // into this one.
    m_session = {};
    m_session.kind = SessionKindCode(kind);
    m_session.name = name;
    m_session.startedAt = QDateTime::currentSecsSinceEpoch();
}

std::vector<HistoryAnswer> SessionRecorder::JudgedAnswers(Tdm& module, const QuestionList& list,
                                                          const std::vector<MarksWriter::Question>& questions,
                                                          qint64 when) {
    QSet<QString> keys;
    for (const MarksWriter::Question& question : questions)
        if (question.marked)
            keys.insert(question.key);
    const QHash<QString, QString> chapters = ChaptersOf(module, keys);
    std::vector<HistoryAnswer> answers;
    answers.reserve(size_t(keys.size()));
    for (const MarksWriter::Question& question : questions) {
        // Unmarked questions, and marked ones whose index is outside the list, produce no row.
        if (!question.marked || !list.IsValidIndex(question.index))
            continue;
        const AAskInfo& record = list.At(question.index);
        answers.push_back({0, question.key, chapters.value(question.key), record.AskType, record.AskAnswer,
                           question.judged == MarksWriter::Class::Right, when});
    }
    return answers;
}

QString SessionRecorder::Write(StudyHistory& history, Tdm& module, const QuestionList& list,
                               const std::vector<MarksWriter::Question>& questions, bool marksWritten) {
    // Stamped first, and also used as the time of every answer row written with it.
    m_session.endedAt = QDateTime::currentSecsSinceEpoch();
    try {
        // Inside the try, so a failure to read the bank identity is reported the same way as a
        // failed write.
        m_session.bank = history.BankIdentity(module);
        // Judgements the bank did not take are not the record's either: the
        // next end writes them into both.
        const std::vector<HistoryAnswer> answers =
            marksWritten ? JudgedAnswers(module, list, questions, m_session.endedAt) : std::vector<HistoryAnswer>{};
        history.ForWriting().Write(m_session, answers);
    } catch (const DbError& e) {
        // The session keeps its updated counts and end time; only the message leaves.
        return e.Message();
    }
    return {};
}

QString SessionRecorder::RecordPractice(StudyHistory& history, Tdm& module, const QuestionList& list,
                                        const PracticeMarks::Summary& summary) {
    m_session.questions = summary.total;
    m_session.answered = summary.total - summary.unanswered;
    m_session.right = summary.right;
    return Write(history, module, list, summary.questions, summary.written);
}

QString SessionRecorder::RecordExam(StudyHistory& history, Tdm& module, const QuestionList& list,
                                    const ExamScore& score, const QString& grade, int secondsUsed) {
    m_session.questions = score.total;
    m_session.answered = score.total - score.unanswered;
    m_session.right = score.Right();
    m_session.score = score.score;
    m_session.grade = grade;
    m_session.secondsUsed = secondsUsed;
    // Counts go by the type text. A question of any other type is counted in none of the three,
    // but its AskValue still adds to the full score.
    int single = 0, multiple = 0, judge = 0;
    double full = 0;
    for (int i = 0; i < list.Count(); ++i) {
        const AAskInfo& record = list.At(i);
        single += record.AskType == u"单选";
        // Each comparison adds 1 when it is true and 0 when it is false.
        multiple += record.AskType == u"多选";
        judge += record.AskType == u"判断";
        full += record.AskValue;
    }
    m_session.singleCount = single;
    m_session.multipleCount = multiple;
    m_session.judgeCount = judge;
    m_session.fullScore = full;
    return Write(history, module, list, score.questions, score.written);
}
