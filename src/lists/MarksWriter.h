#pragma once

#include <QString>
#include <unordered_map>
#include <vector>

struct AAskInfo;
class QuestionList;
class Tdm;

// Writes the wrong-answer marks of a question list into the bank, for the
// practice and the exam alike: a wrong answer raises ErrorNum by one and sets
// ErrorTitle "Y", a right one clears both, an unanswered question is left
// alone. A practice or an exam may be ended more than once (the user can go
// back from the result); each question's judgement is written once, and a
// later write takes only the questions whose judgement changed since, so a
// question still wrong is not counted wrong a second time for one answer.
// Each caller keeps its own tallies from the report.
class MarksWriter {
public:
    enum class Class { Wrong, Right, Unanswered };
    // Wrong once answered wrongly (even if the answer was later cleared),
    // else unanswered without an answer, else right.
    static Class Classify(const AAskInfo& record);

    // What one write did with one question of the list.
    struct Question {
        int index = 0;    // position in the list
        QString key;      // TitleID
        Class judged = Class::Unanswered;
        bool marked = false;  // its mark was part of this write's batch
    };
    struct Report {
        std::vector<Question> questions;  // every question, in list order
        bool written = true;              // false: the batch was rolled back
        QString failure;                  // why, then
    };

    // A new practice or exam: nothing written yet.
    void Reset() { m_written.clear(); }

    // All marks in one transaction. A failure rolls everything back, leaves
    // the next write to try again and is told in the report.
    Report Write(Tdm& module, const QuestionList& list);

    // The mark of question `index` was cleared apart from these writes: an
    // answer stored later marks it again.
    void Forget(int index) { m_written.erase(index); }

private:
    std::unordered_map<int, Class> m_written;  // list position -> class last written
};
