/*
 * Replaces the program's message boxes for its lifetime: it logs each box in shown and answers
 * questions from a queue that Answer fills.
 */
#include "FakeMessages.h"

// Installs itself through SetMessages; the destructor puts nullptr back, so no box reaches a
// destroyed fake.
FakeMessages::FakeMessages() { SetMessages(this); }

FakeMessages::~FakeMessages() { SetMessages(nullptr); }

void FakeMessages::Warning(const QString& text) { shown.append({Kind::Warning, text}); }

void FakeMessages::Information(const QString& text) { shown.append({Kind::Information, text}); }

bool FakeMessages::Question(const QString& text) {
    // The question is logged before it is answered, so an unscripted one still appears in shown
    // and in Log().
    shown.append({Kind::Question, text});
    if (m_answers.isEmpty()) {
        unexpected << text;
        return false;
    }
    // Answers are consumed first in, first out.
    return m_answers.takeFirst();
}

void FakeMessages::Answer(std::initializer_list<bool> answers) {
    // Appends, so repeated calls queue behind the answers not yet used.
    for (bool answer : answers)
        m_answers.append(answer);
}

QStringList FakeMessages::Log() const {
    QStringList log;
    for (const Box& box : shown) {
        const char* prefix = box.kind == Kind::Warning ? "W:" : box.kind == Kind::Information ? "I:" : "Q:";
        log << QString::fromLatin1(prefix) + box.text;
    }
    return log;
}
