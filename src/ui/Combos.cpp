/*
 * MarkRequired sets the property that CheckRequiredCombos reads, so lists must be marked before a
 * window is checked; ResetCombos touches every list, marked or not.
 */
#include "Combos.h"

#include "common/MessageBoxes.h"

#include <QComboBox>
#include <QLabel>

namespace {
constexpr char kTagProperty[] = "Tag";

// Any label of the window may name the list, not only a sibling; with no such label the accessible
// name is used, and a list with neither gives an empty caption.
QString CaptionOf(QWidget* window, QComboBox* combo) {
    for (QLabel* label : window->findChildren<QLabel*>())
        if (label->buddy() == combo)
            return label->text();
    return combo->accessibleName();
}
}  // namespace

void MarkRequired(QComboBox* combo) { combo->setProperty(kTagProperty, 1); }

bool CheckRequiredCombos(QWidget* window) {
    // findChildren walks the children depth first in creation order, which is
    // the order the user fills the window in.
    for (QComboBox* combo : window->findChildren<QComboBox*>()) {
        if (!combo->currentText().isEmpty() || combo->property(kTagProperty).toInt() != 1)
            continue;
        combo->setFocus(Qt::OtherFocusReason);
        QString caption = CaptionOf(window, combo);
        caption.chop(1);  // the colon
        Messages().Warning(caption + QStringLiteral("不能为空！"));
        return false;
    }
    return true;
}

void ResetCombos(QWidget* window, const QString& text) {
    for (QComboBox* combo : window->findChildren<QComboBox*>())
        combo->setCurrentIndex(text.isEmpty() ? -1 : combo->findText(text));
}
