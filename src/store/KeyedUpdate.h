#pragma once

#include <QList>
#include <QPair>
#include <QString>
#include <QVariant>
#include <vector>

// A batch of row changes located by an exact, case-sensitive key match.
struct KeyedUpdate {
    struct Row {
        QString key;
        QList<QPair<QString, QVariant>> fields;  // field name, new value
        // Fields raised by an amount in the same write (null counts as 0);
        // on an appended row they start at the amount.
        QList<QPair<QString, qint64>> increments = {};
    };

    QString table;
    QString keyField;
    bool appendMissing = false;  // a row whose key is absent is added instead of skipped
    std::vector<Row> rows;
};
