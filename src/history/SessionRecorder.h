#pragma once

#include "SessionKind.h"
#include "exam/ExamScoring.h"
#include "practice/PracticeMarks.h"
#include "store/HistoryDb.h"

#include <QString>
#include <vector>

class QuestionList;
class StudyHistory;
class Tdm;

// Writes one practice or exam into the study record at the moments the bank
// is written: each end of a practice and each hand-in. The session is one row,
// added at its first end and brought up to date at every later one; a
// judgement gets a row of its own once, when the marks pass has written it
// into the bank (the marks writer reports which it wrote), so ending twice or
// handing in again adds only what changed in between. Each write is one
// transaction after the bank's; a failure leaves the practice or exam as it
// is and is only reported.
class SessionRecorder {
public:
    // A new practice or exam under this kind and name starts now.
    void Start(SessionKind kind, const QString& name);

    // After the marks pass of a practice's end. Returns why the record could
    // not be written, or an empty text.
    QString RecordPractice(StudyHistory& history, Tdm& module, const QuestionList& list,
                           const PracticeMarks::Summary& summary);
    // After a hand-in: its score, the grade of its band (empty for none) and
    // the seconds the exam ran.
    QString RecordExam(StudyHistory& history, Tdm& module, const QuestionList& list, const ExamScore& score,
                       const QString& grade, int secondsUsed);

    const HistorySession& Session() const { return m_session; }

    // The rows of the judgements a committed marks write made, each with its
    // chapter read from the bank (one keyed lookup per question where TitleID
    // has an index, else one pass over the keys). Throws DbError.
    static std::vector<HistoryAnswer> JudgedAnswers(Tdm& module, const QuestionList& list,
                                                    const std::vector<MarksWriter::Question>& questions,
                                                    qint64 when);

private:
    QString Write(StudyHistory& history, Tdm& module, const QuestionList& list,
                  const std::vector<MarksWriter::Question>& questions, bool marksWritten);

    HistorySession m_session;
};
