/*
 * Maps each kind to the code stored in the record, and a stored code back to the title shown to
 * the user. Both functions must name the same four codes.
 */
#include "SessionKind.h"

QString SessionKindCode(SessionKind kind) {
    switch (kind) {
    case SessionKind::Bank:
        return QStringLiteral("bank");
    case SessionKind::Category:
        return QStringLiteral("category");
    case SessionKind::Review:
        return QStringLiteral("review");
    case SessionKind::Exam:
        // Exam breaks out so that the return after the switch also covers any value outside the
        // four cases.
        break;
    }
    return QStringLiteral("exam");
}

QString SessionKindTitle(const QString& code) {
    if (code == QLatin1String("bank"))
        return QStringLiteral("试题练习");
    if (code == QLatin1String("category"))
        return QStringLiteral("分类练习");
    if (code == QLatin1String("review"))
        return QStringLiteral("错题练习");
    if (code == QLatin1String("exam"))
        return QStringLiteral("模拟考试");
    return code;
}
