#include "BankRules.h"

#include <QHash>
#include <QImage>
#include <QRegularExpression>
#include <optional>

namespace BankRules {

namespace {

const QString Single = QStringLiteral("单选");
const QString Multiple = QStringLiteral("多选");
const QString TrueFalse = QStringLiteral("判断");

QString Quoted(const QString& text) { return QLatin1Char('"') + text + QLatin1Char('"'); }

// Letters A, B, ... each naming an option; false when any falls outside
// the options or the order is not strictly ascending.
bool AscendingLetters(const QString& answer, int optionCount) {
    QChar previous;
    for (const QChar letter : answer) {
        if (letter < QLatin1Char('A') || letter > QLatin1Char('D') || letter.unicode() - 'A' >= optionCount)
            return false;
        if (!previous.isNull() && letter <= previous)
            return false;
        previous = letter;
    }
    return true;
}

std::optional<QString> AnswerProblem(const QString& type, const QString& answer, int optionCount) {
    if (type == Single) {
        if (answer.size() == 1 && AscendingLetters(answer, optionCount))
            return std::nullopt;
        return QStringLiteral("%1 is not a valid answer for 单选 (one letter A-D, within the %2 options)")
            .arg(Quoted(answer))
            .arg(optionCount);
    }
    if (type == Multiple) {
        if (!answer.isEmpty() && AscendingLetters(answer, optionCount))
            return std::nullopt;
        return QStringLiteral("%1 is not a valid answer for 多选 (letters must be ascending, each within the %2 options)")
            .arg(Quoted(answer))
            .arg(optionCount);
    }
    if (answer == QStringLiteral("对") || answer == QStringLiteral("错"))
        return std::nullopt;
    return QStringLiteral("%1 is not a valid answer for 判断 (must be 对 or 错)").arg(Quoted(answer));
}

bool IsDecimal(const QString& value) {
    static const QRegularExpression decimal(QStringLiteral("^[0-9]+(\\.[0-9]+)?$"));
    return decimal.match(value).hasMatch();
}

void CheckPicture(const BankContent::Question& question, const QString& filesExt, Problems& problems) {
    const QString kind = filesExt.toLower();
    const bool needsPicture = kind == QStringLiteral(".jpg") || kind == QStringLiteral(".swf");
    const BankContent::Picture& picture = question.picture;
    if (picture.unreadable)
        return;
    if (!picture.bytes) {
        if (needsPicture)
            problems.append({question.where, picture.column,
                             QStringLiteral("%1, but FilesExt %2 needs a picture").arg(picture.absentWhy, Quoted(filesExt))});
        return;
    }
    if (kind == QStringLiteral(".jpg") && !IsJpeg(*picture.bytes))
        problems.append({question.where, picture.column,
                         QStringLiteral("%1 does not decode as a JPEG picture").arg(picture.label)});
}

}  // namespace

const QStringList& QuestionTypes() {
    static const QStringList types{Single, Multiple, TrueFalse};
    return types;
}

int OptionCount(const QString& titleItems) {
    return titleItems.isEmpty() ? 0 : int(titleItems.count(QLatin1Char('|'))) + 1;
}

bool IsJpeg(const QByteArray& bytes) {
    QImage image;
    return image.loadFromData(bytes, "JPG");
}

bool IsPlainFileName(const QString& name) {
    return !name.isEmpty() && !name.contains(QLatin1Char('/')) && !name.contains(QLatin1Char('\\')) &&
           name != QStringLiteral(".") && name != QStringLiteral("..");
}

const QStringList& PictureColumns() {
    static const QStringList columns{QStringLiteral("BackPic1"), QStringLiteral("BackPic2")};
    return columns;
}

Problems CheckQuestions(const QList<BankContent::Question>& questions) {
    Problems problems;
    QHash<QString, QString> firstSeen;  // TitleID -> where it was first used
    for (const BankContent::Question& question : questions) {
        const QString& where = question.where;

        const QString id = question.Text(QStringLiteral("TitleID"));
        if (id.isEmpty()) {
            problems.append({where, QStringLiteral("TitleID"), QStringLiteral("empty")});
        } else if (const auto it = firstSeen.constFind(id); it != firstSeen.constEnd()) {
            problems.append({where, QStringLiteral("TitleID"),
                             QStringLiteral("%1 is used again (first at %2)").arg(Quoted(id), *it)});
        } else {
            firstSeen.insert(id, where);
        }

        const int options = OptionCount(question.Text(QStringLiteral("TitleItems")));
        if (options > MaxOptions)
            problems.append({where, QStringLiteral("TitleItems"),
                             QStringLiteral("%1 options, at most %2 allowed").arg(options).arg(MaxOptions)});

        const QString type = question.Text(QStringLiteral("QuestionTypes"));
        if (!QuestionTypes().contains(type)) {
            problems.append({where, QStringLiteral("QuestionTypes"),
                             QStringLiteral("%1 is not a question type (must be 单选, 多选 or 判断)").arg(Quoted(type))});
        } else if (const auto problem = AnswerProblem(type, question.Text(QStringLiteral("TitleAnswer")), options)) {
            problems.append({where, QStringLiteral("TitleAnswer"), *problem});
        }

        const QString value = question.Text(QStringLiteral("TitleValue"));
        if (!IsDecimal(value))
            problems.append({where, QStringLiteral("TitleValue"),
                             QStringLiteral("%1 is not a number (a decimal such as 1 or 0.5)").arg(Quoted(value))});

        CheckPicture(question, question.Text(QStringLiteral("FilesExt")), problems);
    }
    return problems;
}

void CheckBackPicture(const QString& where, const QString& column, const QString& label, const QByteArray& bytes,
                      Problems& problems) {
    if (!IsJpeg(bytes))
        problems.append({where, column, QStringLiteral("%1 does not decode as a JPEG picture").arg(label)});
}

}  // namespace BankRules
