#pragma once

#include <QString>
#include <array>

// The working answer of the question on display: which of the four answer
// buttons are pressed and what they are captioned. Practice and exam compose
// and judge answers the same way, so both engines are built on this.
struct AnswerButtons {
    std::array<bool, 4> Pressed{};
    std::array<QString, 4> Captions{QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("C"),
                                    QStringLiteral("D")};
    int FQuestionKind = 0;  // 0 single choice, 1 true/false, 2 multiple choice

    // Toggles button `button` (0..3); in single choice and true/false the
    // others are released. Returns the working answer.
    QString ToggleAnswer(int button);
    // The captions of the pressed buttons in button order: ACD, never DAC.
    QString CollectAnswer() const;
};
