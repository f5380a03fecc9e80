#pragma once

#include <QString>

class QComboBox;
class QWidget;

// A drop-down list that must not be left empty carries the dynamic property
// "Tag" with the value 1. Its caption is the label whose buddy it is.
void MarkRequired(QComboBox* combo);

// Visits the window's drop-down lists in creation order. The first required
// one that shows no text gets the focus, and a warning names its caption
// (without the closing colon) followed by "不能为空！". True when none is empty.
bool CheckRequiredCombos(QWidget* window);

// For every drop-down list of the window: no selection when text is empty,
// otherwise the item equal to text (no selection when there is none).
void ResetCombos(QWidget* window, const QString& text);
