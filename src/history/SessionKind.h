#pragma once

#include <QString>

// What a recorded session was: one of the three practices or a mock exam.
enum class SessionKind { Bank, Category, Review, Exam };

// The code the study record stores ("bank", "category", "review", "exam").
QString SessionKindCode(SessionKind kind);

// What the user reads for a stored code: the main window's button of that
// activity. An unknown code (a newer program's) reads as it is.
QString SessionKindTitle(const QString& code);
