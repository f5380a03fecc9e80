#pragma once

#include <QString>

class Tdm;

// Saved practice positions, one VerInfo row per practice name.

// The saved 0-based position under name, or -1 when there is none (a saved
// value below 0 counts as none). Throws DbError when the bank cannot be read.
int LoadProgress(Tdm& module, const QString& name);

// Writes position under name, updating its row or adding one. All or nothing;
// throws DbError on failure.
void SaveProgress(Tdm& module, const QString& name, int position);
