#pragma once

#include "lists/AAskInfo.h"

#include <QList>
#include <QStringList>
#include <optional>

class BankFixture;

// A question of a loaded list, as a loader makes it, numbered from 0: ID
// index, key "Q<index+1>", title "题目<index+1>", worth value. Its options
// are items, or by default those of its type: "正确|错误" for true/false,
// else "甲|乙|丙|丁".
AAskInfo Record(int index, const QString& type = QStringLiteral("单选"), const QString& right = QStringLiteral("A"),
                double value = 1, const std::optional<QString>& items = std::nullopt);

// ErrorNum of each question, by key, as the bank holds it now.
QList<qint64> ErrorNums(BankFixture& bank, const QStringList& ids);
// The same for Q1..Q<count>.
QList<qint64> ErrorNums(BankFixture& bank, int count);
