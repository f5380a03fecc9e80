#include "PubClass.h"

#include <QLocale>
#include <algorithm>
#include <cmath>

#if defined(__GLIBC__)
#include <malloc.h>
#endif

QStringList SplitText(const QString& text, const QString& separator) {
    if (text.isEmpty())
        return {};
    return text.split(separator, Qt::KeepEmptyParts);
}

void TrimWorkingSet() {
#if defined(__GLIBC__)
    malloc_trim(0);
#endif
}

bool TextToFloat(const QString& text, double* value) {
    const QString trimmed = text.trimmed();
    // Whole numbers, the usual scores, read the same in every locale; they
    // skip the locale's parser, which is slow when a list of 100,000 loads.
    if (!trimmed.isEmpty() && trimmed.size() <= 9 &&
        std::all_of(trimmed.begin(), trimmed.end(), [](QChar c) { return c >= u'0' && c <= u'9'; })) {
        if (value)
            *value = trimmed.toInt();
        return true;
    }
    bool ok = false;
    double result = QLocale().toDouble(trimmed, &ok);
    if (!ok)
        result = QLocale::c().toDouble(trimmed, &ok);
    if (ok && !std::isfinite(result))
        ok = false;
    if (ok && value)
        *value = result;
    return ok;
}

QString FormatOneDecimal(double value) {
    QLocale locale;
    locale.setNumberOptions(QLocale::OmitGroupSeparator);
    return locale.toString(value, 'f', 1);
}
