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
    };

    QString table;
    QString keyField;
    bool appendMissing = false;  // a row whose key is absent is added instead of skipped
    std::vector<Row> rows;
};
