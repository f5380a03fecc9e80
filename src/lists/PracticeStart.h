#pragma once

#include <QString>
#include <functional>

class PracticeEngine;
class QuestionList;
class Tdm;

// What a bank practice and a category practice do alike before the practice
// window opens: look up the position saved under progressName, ask whether to
// resume there, load the questions and set the engine's fields (the caption
// is the caller's). The question comes before the load; the answer only picks
// where the practice starts. False when load found no question; DbError
// passes through.
bool PrepareResumablePractice(Tdm& module, PracticeEngine& engine, const QString& progressName,
                              const std::function<bool(QuestionList&)>& load);
