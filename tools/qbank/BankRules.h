#pragma once

#include "BankContent.h"
#include "Problem.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QStringList>

// What makes a bank usable by the program. Building a bank and checking one
// apply the very same rules, so a bank that builds also checks clean.
namespace BankRules {

inline constexpr int MaxOptions = 4;

// One thing found in a record; whoever read the record says where it is.
struct Finding {
    QString column;
    QString text;
    bool warning = false;
};
using Findings = QList<Finding>;

// The fields of one question that the rules look at, as UTF-8. A source file
// of a million questions is checked without turning each field into text.
struct QuestionText {
    QByteArrayView titleId;
    QByteArrayView titleItems;
    QByteArrayView questionType;
    QByteArrayView titleAnswer;
    QByteArrayView titleValue;
    QByteArrayView filesExt;
};

const QStringList& QuestionTypes();  // 单选, 多选, 判断
// Options are kept in one field, separated by "|".
int OptionCount(QByteArrayView titleItems);
// Decodes as a JPEG picture the program can show. Checked at an eighth of
// the size, so a large photograph costs little memory and time.
bool IsJpeg(const QByteArray& bytes);
// Media are referred to by a bare name inside the media folder.
bool IsPlainFileName(const QString& name);
// The ImageInfo fields that the program shows as pictures.
const QStringList& PictureColumns();

// Everything wrong with one question except a TitleID used twice, which
// needs all the questions.
void CheckQuestion(const QuestionText& question, const BankContent::Picture& picture, Findings& findings);
QString RepeatedIdText(const QString& id, const QString& firstWhere);
// Every problem of every question, including TitleIDs used twice.
Problems CheckQuestions(const QList<BankContent::Question>& questions);
// A background picture that will not show.
void CheckBackPicture(const QString& where, const QString& column, const QString& label,
                      const QByteArray& bytes, Problems& problems);
// The two documents' names in a row of ImageInfo (columns as in the bank's
// schema): each must be a plain file name of its own, never the name of a
// file of the program, which a document written out under it would replace.
void CheckDocuments(const QVariantList& imageInfo, Findings& findings);

// Findings as problems of one place; column names get prefix in front.
void AddFindings(Problems& problems, const QString& where, const Findings& findings, const QString& prefix = {});

}  // namespace BankRules
