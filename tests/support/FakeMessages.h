#pragma once

#include "common/MessageBoxes.h"

#include <QList>
#include <QString>
#include <QStringList>

// Stands in for the real message boxes while it lives: records every box and
// answers questions from a script. A question with no scripted answer is
// recorded as unexpected and answered No.
class FakeMessages : public MessageBoxes {
public:
    enum class Kind { Warning, Information, Question };
    struct Box {
        Kind kind;
        QString text;
        bool operator==(const Box&) const = default;
    };

    FakeMessages();
    ~FakeMessages() override;

    void Warning(const QString& text) override;
    void Information(const QString& text) override;
    bool Question(const QString& text) override;

    // Answers for the next questions, in order (true = Yes).
    void Answer(std::initializer_list<bool> answers);

    QList<Box> shown;
    QStringList unexpected;  // questions asked without a scripted answer

    // "W:text", "I:text", "Q:text" for each box: short to compare in tests.
    QStringList Log() const;

private:
    QList<bool> m_answers;
};
