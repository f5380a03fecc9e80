#include "PubClass.h"

#include <QLocale>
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
