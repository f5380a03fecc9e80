#pragma once

#include "lists/MarksWriter.h"

#include <QString>

class QuestionList;
class Tdm;

// The wrong-answer marks of a practice: written through the shared marks
// writer at each end of the practice (once per judgement, however often the
// practice is ended), and cleared one question at a time in a review.
class PracticeMarks {
public:
    struct Summary {
        int total = 0;
        int right = 0;
        int unanswered = 0;
        bool written = true;
        QString failure;  // why the marks could not be written
        // What the pass did with each question, in list order: which
        // judgements this end wrote (the study record takes them from here).
        std::vector<MarksWriter::Question> questions;
    };

    // Starts a new practice: nothing written yet.
    void Reset() { m_writer.Reset(); }

    // The marks pass: all or nothing. A failure rolls the batch back, leaves
    // the next end to try again and is reported in the summary, which counts
    // every question either way.
    Summary Write(Tdm& module, const QuestionList& list);

    // Clears the mark of one question (ErrorNum 0, ErrorTitle "N"). False when
    // the question has no row or the write failed.
    bool Delete(Tdm& module, const QuestionList& list, int index);

private:
    MarksWriter m_writer;
};
