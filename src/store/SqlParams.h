#pragma once

#include <QList>
#include <QPair>
#include <QString>
#include <QVariant>
#include <initializer_list>

// Values for the placeholders of one statement. Plain "?" placeholders take
// the positional values in order; named ones (":1", ":name") take the value
// given under that name (without the colon).
struct SqlParams {
    QVariantList positional;
    QList<QPair<QString, QVariant>> named;

    SqlParams() = default;
    SqlParams(std::initializer_list<QVariant> values) : positional(values) {}

    static SqlParams Named(const QString& name, const QVariant& value) {
        SqlParams p;
        p.named.append({name, value});
        return p;
    }
    SqlParams& With(const QString& name, const QVariant& value) {
        named.append({name, value});
        return *this;
    }
};
