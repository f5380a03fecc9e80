#pragma once

#include <QString>
#include <unordered_map>

class QuestionList;
class Tdm;

// Writes the wrong-answer marks of a practice into the bank. One practice may
// be ended several times (the user can go back from the result window); each
// question's judgement is written once, and a later end writes only the
// questions whose judgement changed since, so a question still wrong is not
// counted wrong a second time for the same answer.
class PracticeMarks {
public:
    enum class Class { Wrong, Right, Unanswered };
    struct Summary {
        int right = 0;
        int unanswered = 0;
        bool written = true;
        QString failure;  // why the marks could not be written
    };

    static Class Classify(const QString& isError, const QString& askAnswer);

    // Starts a new practice: nothing written yet.
    void Reset() { m_written.clear(); }

    // The marks pass: all or nothing. A failure rolls the batch back, leaves
    // the next end to try again and is reported in the summary, which counts
    // every question either way.
    Summary Write(Tdm& module, const QuestionList& list);

    // Clears the mark of one question (ErrorNum 0, ErrorTitle "N"). False when
    // the question has no row or the write failed.
    bool Delete(Tdm& module, const QuestionList& list, int index);

private:
    std::unordered_map<int, Class> m_written;  // list position -> class last written
};
