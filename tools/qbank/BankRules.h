#pragma once

#include "BankContent.h"
#include "Problem.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

// What makes a bank usable by the program. Building a bank and checking one
// apply the very same rules, so a bank that builds also checks clean.
namespace BankRules {

inline constexpr int MaxOptions = 4;

const QStringList& QuestionTypes();  // 单选, 多选, 判断
// Options are kept in one field, separated by "|".
int OptionCount(const QString& titleItems);
bool IsJpeg(const QByteArray& bytes);
// Media are referred to by a bare name inside the media folder.
bool IsPlainFileName(const QString& name);
// The ImageInfo fields that the program shows as pictures.
const QStringList& PictureColumns();

// Every problem of every question, including TitleIDs used twice.
Problems CheckQuestions(const QList<BankContent::Question>& questions);
// A background picture that will not show.
void CheckBackPicture(const QString& where, const QString& column, const QString& label,
                      const QByteArray& bytes, Problems& problems);

}  // namespace BankRules
