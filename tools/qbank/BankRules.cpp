/*
 * Implements the bank's validation rules: each check turns one record's fields into Findings that
 * name a column, a text and whether it is only a warning. CheckQuestion runs the per-question
 * rules over raw UTF-8 views in a fixed order: TitleID, option count, type and answer, value,
 * picture, then option letters. CheckQuestions adds the one rule that spans records, a TitleID
 * used twice, by remembering where each id was first seen. AddFindings turns findings into
 * Problems tagged with a place, and CheckDocuments reads the ImageInfo row in the bank schema's
 * column order.
 */
#include "BankRules.h"

#include "store/BankSchema.h"

#include <QBuffer>
#include <QHash>
#include <QImage>
#include <QImageReader>
#include <optional>

namespace BankRules {

namespace {

// The three question types as UTF-8 bytes, compared directly against the raw QuestionTypes field;
// QuestionTypes() lists the same names as text.
const QByteArrayView Single = "单选";
const QByteArrayView Multiple = "多选";
const QByteArrayView TrueFalse = "判断";

// Quotes keep empty or space-padded values visible in a message; the view overload decodes UTF-8
// first.
QString Quoted(const QString& text) { return QLatin1Char('"') + text + QLatin1Char('"'); }
QString Quoted(QByteArrayView utf8) { return Quoted(QString::fromUtf8(utf8)); }

// Letters A, B, ... each naming an option; false when any falls outside
// the options or the order is not strictly ascending.
bool AscendingLetters(QByteArrayView answer, int optionCount) {
    // Zero means no letter yet, so the first letter is never compared. With 3 options, "AC"
    // passes, "CA" fails on order, "AA" fails on strictness, and "D" fails because 'D' - 'A' is 3.
    // An empty answer passes here, so callers reject it themselves.
    char previous = 0;
    for (const char letter : answer) {
        if (letter < 'A' || letter > 'D' || letter - 'A' >= optionCount)
            return false;
        if (previous && letter <= previous)
            return false;
        previous = letter;
    }
    return true;
}

// Returns nothing when the answer fits the type, otherwise the message to report. It is only
// called with one of the three known types, so anything not 单选 or 多选 is judged as 判断.
std::optional<QString> AnswerProblem(QByteArrayView type, QByteArrayView answer, int optionCount) {
    if (type == Single) {
        // Exactly one letter: "B" with 2 options passes, while "E" and "AB" do not.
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
    // 判断 ignores the options; its answer must be exactly one of the two words.
    if (answer == QByteArrayView("对") || answer == QByteArrayView("错"))
        return std::nullopt;
    return QStringLiteral("%1 is not a valid answer for 判断 (must be 对 or 错)").arg(Quoted(answer));
}

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// 1, 12, 0.5: digits with at most one point between digits.
bool IsDecimal(QByteArrayView value) {
    // Leading digits are counted first, and none means no number, as for "" or ".5".
    qsizetype i = 0;
    while (i < value.size() && IsDigit(value[i]))
        ++i;
    if (i == 0)
        return false;
    if (i == value.size())
        return true;
    // A point must be followed by a digit, so "1." fails; a second point, as in "1.2.3", fails in
    // the loop below as a non-digit.
    if (value[i] != '.' || i + 1 == value.size())
        return false;
    for (++i; i < value.size(); ++i)
        if (!IsDigit(value[i]))
            return false;
    return true;
}

// "A．…", "A. …", "(A) …", "A、…": the option begins with the letter of its
// answer button, followed by anything but a further letter or digit.
bool BeginsWithLetter(QByteArrayView option, char letter) {
    // Skips spaces and tabs, then one ASCII or full-width opening parenthesis; i stays an index
    // into the whole option.
    qsizetype i = 0;
    while (i < option.size() && (option[i] == ' ' || option[i] == '\t'))
        ++i;
    const QByteArrayView rest = option.sliced(i);
    if (rest.startsWith("("))
        i += 1;
    else if (rest.startsWith(QByteArrayView("（")))
        i += QByteArrayView("（").size();
    // The letter must not be the last byte, so a bare "A" is refused. "AB" and "A1" fail the next
    // test, while "A．" passes because its next byte is not ASCII.
    if (i + 1 >= option.size() || option[i] != letter)
        return false;
    const char next = option[i + 1];
    return !IsDigit(next) && !(next >= 'A' && next <= 'Z') && !(next >= 'a' && next <= 'z');
}

// The program shows option texts exactly as stored, so a user can tell which
// answer button belongs to which text only when the text carries the letter.
void CheckOptionLetters(QByteArrayView items, Findings& findings) {
    QStringList missing;
    bool anyLetter = false;  // some option begins with one of the letters, if not its own
    int options = 0;
    qsizetype start = 0;
    // Splits on '|' and looks at no more than MaxOptions options. start passes the size only after
    // the last option, so a trailing "|" yields one empty option, which is skipped and not
    // counted.
    for (int index = 0; start <= items.size() && index < MaxOptions; ++index) {
        qsizetype end = items.indexOf('|', start);
        if (end < 0)
            end = items.size();
        const QByteArrayView option = items.sliced(start, end - start);
        const char letter = char('A' + index);
        if (!option.isEmpty()) {
            ++options;
            if (!BeginsWithLetter(option, letter))
                missing << QString(QLatin1Char(letter));
            // Stops at the first match. anyLetter only chooses the wording below, telling a bank
            // with no letters at all from one with some letters wrong.
            for (char other = 'A'; other < 'A' + MaxOptions && !anyLetter; ++other)
                anyLetter = BeginsWithLetter(option, other);
        }
        start = end + 1;
    }
    if (missing.isEmpty())
        return;
    const QString example = QStringLiteral(", as in \"%1．...\"").arg(missing.first());
    QString text;
    // For "1. x|2. y", both options miss their letters and neither begins with any letter, so the
    // general advice is given; "B. x|A. y" instead lists A, B.
    if (!anyLetter && missing.size() == options)
        text = QStringLiteral("the options carry no letters; the program shows each option as written, so begin each "
                              "with the letter of its answer button");
    else if (missing.size() == 1)
        text = QStringLiteral("option %1 does not begin with its letter").arg(missing.first());
    else
        text = QStringLiteral("options %1 do not begin with their letters").arg(missing.join(QStringLiteral(", ")));
    // The true makes this a warning rather than an error.
    findings.append({QStringLiteral("TitleItems"), text + example, true});
}

void CheckPicture(QByteArrayView filesExt, const BankContent::Picture& picture, Findings& findings) {
    const QByteArray kind = filesExt.toByteArray().toLower();
    const bool needsPicture = kind == ".jpg" || kind == ".swf";
    // A picture that could not be read gets no further finding here.
    if (picture.unreadable)
        return;
    // Without bytes, a finding is made only when the extension needs a picture, and it quotes the
    // reason recorded in absentWhy. Only ".jpg" bytes are decoded; ".swf" bytes pass as they are.
    if (!picture.bytes) {
        if (needsPicture)
            findings.append({picture.column, QStringLiteral("%1, but FilesExt %2 needs a picture").arg(picture.absentWhy, Quoted(filesExt))});
        return;
    }
    if (kind == ".jpg" && !IsJpeg(*picture.bytes))
        findings.append({picture.column, QStringLiteral("%1 does not decode as a JPEG picture").arg(picture.label)});
}

// Files that lie beside the program (or a Windows build of it). A document
// is written out under its name to be shown, so such a name would let a bank
// replace the program, its bank, its web module or Qt's settings.
bool NamesProgramFile(QString name) {
    // Windows ignores trailing dots and spaces and compares without case.
    while (name.endsWith(QLatin1Char('.')) || name.endsWith(QLatin1Char(' ')))
        name.chop(1);
    // For example "QExam.EXE. " becomes "qexam.exe" and matches.
    name = name.toLower();
    static const QStringList files{
        QStringLiteral("questiondb.dll"), QStringLiteral("qexam"),      QStringLiteral("qexam.exe"),
        QStringLiteral("libqexam_web.so"), QStringLiteral("qexam_web.dll"), QStringLiteral("libqexam_web.dll"),
        QStringLiteral("qbank"),           QStringLiteral("qbank.exe"), QStringLiteral("ruffle"),
        QStringLiteral("qt.conf"),         QStringLiteral("qt6.conf")};
    if (files.contains(name))
        return true;
    // Code of any kind: libraries, programs and scripts.
    static const QStringList codeSuffixes{
        QStringLiteral(".dll"), QStringLiteral(".exe"), QStringLiteral(".so"),  QStringLiteral(".dylib"),
        QStringLiteral(".com"), QStringLiteral(".bat"), QStringLiteral(".cmd"), QStringLiteral(".ps1"),
        QStringLiteral(".sh"),  QStringLiteral(".msi"), QStringLiteral(".scr"), QStringLiteral(".ocx"),
        QStringLiteral(".cpl"), QStringLiteral(".sys"), QStringLiteral(".lnk"), QStringLiteral(".vbs"),
        QStringLiteral(".js")};
    for (const QString& suffix : codeSuffixes)
        if (name.endsWith(suffix))
            return true;
    // A versioned library: libfoo.so.6
    return name.contains(QStringLiteral(".so."));
}

}  // namespace

const QStringList& QuestionTypes() {
    static const QStringList types{QStringLiteral("单选"), QStringLiteral("多选"), QStringLiteral("判断")};
    return types;
}

int OptionCount(QByteArrayView titleItems) {
    // Separators are counted, so "a|b|c" gives 3 and "|" gives 2 empty ones; only an empty field
    // gives 0.
    return titleItems.isEmpty() ? 0 : int(titleItems.count('|')) + 1;
}

bool IsJpeg(const QByteArray& bytes) {
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer, "JPG");
    // The signature first: asking anything else of bytes that are no JPEG
    // makes the decoder complain on stderr.
    if (!reader.canRead())
        return false;
    // size() reads only the header. An invalid size skips the limit and the scaling, leaving the
    // full decode to decide.
    const QSize size = reader.size();
    if (size.isValid()) {
        // The program decodes the picture whole, which Qt refuses beyond its
        // allocation limit; the check must refuse the same pictures.
        const qint64 limit = qint64(QImageReader::allocationLimit()) << 20;
        if (limit > 0 && qint64(size.width()) * size.height() * 4 > limit)
            return false;
        // Rounds up and never goes below 1: 4000 × 3000 is decoded as 500 × 375, and 5 × 5 as 1 ×
        // 1.
        reader.setScaledSize(QSize(qMax(1, (size.width() + 7) / 8), qMax(1, (size.height() + 7) / 8)));
    }
    return !reader.read().isNull();
}

bool IsPlainFileName(const QString& name) {
    // Refuses both slashes and the colon on every platform, and also "." and "..", which name
    // folders.
    return !name.isEmpty() && !name.contains(QLatin1Char('/')) && !name.contains(QLatin1Char('\\')) &&
           !name.contains(QLatin1Char(':')) && name != QStringLiteral(".") && name != QStringLiteral("..");
}

const QStringList& PictureColumns() {
    static const QStringList columns{QStringLiteral("BackPic1"), QStringLiteral("BackPic2")};
    return columns;
}

void CheckQuestion(const QuestionText& question, const BankContent::Picture& picture, Findings& findings) {
    // An empty TitleID is reported here; CheckQuestions looks for repeats only among non-empty
    // ids.
    if (question.titleId.isEmpty())
        findings.append({QStringLiteral("TitleID"), QStringLiteral("empty")});

    const int options = OptionCount(question.titleItems);
    // Too many options is reported but checking goes on, and the answer is still judged against
    // the full count.
    if (options > MaxOptions)
        findings.append({QStringLiteral("TitleItems"),
                         QStringLiteral("%1 options, at most %2 allowed").arg(options).arg(MaxOptions)});

    const QByteArrayView type = question.questionType;
    // An unknown type skips the answer check, because the answer's rule depends on the type.
    if (type != Single && type != Multiple && type != TrueFalse) {
        findings.append({QStringLiteral("QuestionTypes"),
                         QStringLiteral("%1 is not a question type (must be 单选, 多选 or 判断)").arg(Quoted(type))});
    } else if (const auto problem = AnswerProblem(type, question.titleAnswer, options)) {
        findings.append({QStringLiteral("TitleAnswer"), *problem});
    }

    // Signs, spaces and exponents are all refused by IsDecimal.
    if (!IsDecimal(question.titleValue))
        findings.append({QStringLiteral("TitleValue"),
                         QStringLiteral("%1 is not a number (a decimal such as 1 or 0.5)").arg(Quoted(question.titleValue))});

    CheckPicture(question.filesExt, picture, findings);

    // Letters are checked only for lettered answers and only when the count is in range, since
    // CheckOptionLetters reads no more than MaxOptions options.
    if ((type == Single || type == Multiple) && options <= MaxOptions)
        CheckOptionLetters(question.titleItems, findings);
}

QString RepeatedIdText(const QString& id, const QString& firstWhere) {
    return QStringLiteral("%1 is used again (first at %2)").arg(Quoted(id), firstWhere);
}

Problems CheckQuestions(const QList<BankContent::Question>& questions) {
    Problems problems;
    // Keyed by the decoded id. The first place is kept and never overwritten, so every repeat
    // points back to the first use.
    QHash<QString, QString> firstSeen;  // TitleID -> where it was first used
    for (const BankContent::Question& question : questions) {
        // The byte arrays built here hold the bytes that QuestionText's views point into, for the
        // whole call.
        auto utf8 = [&](const char* column) { return question.Text(QString::fromLatin1(column)).toUtf8(); };
        const QByteArray id = utf8("TitleID"), items = utf8("TitleItems"), type = utf8("QuestionTypes"),
                         answer = utf8("TitleAnswer"), value = utf8("TitleValue"), filesExt = utf8("FilesExt");
        Findings findings;
        CheckQuestion({id, items, type, answer, value, filesExt}, question.picture, findings);
        // A repeated key comes first, where an empty one would be.
        if (!id.isEmpty()) {
            const QString key = QString::fromUtf8(id);
            if (const auto it = firstSeen.constFind(key); it != firstSeen.constEnd())
                findings.prepend({QStringLiteral("TitleID"), RepeatedIdText(key, *it)});
            else
                firstSeen.insert(key, question.where);
        }
        AddFindings(problems, question.where, findings);
    }
    return problems;
}

void CheckBackPicture(const QString& where, const QString& column, const QString& label, const QByteArray& bytes,
                      Problems& problems) {
    // Unlike the question checks, this appends straight to problems together with its place.
    if (!IsJpeg(bytes))
        problems.append({where, column, QStringLiteral("%1 does not decode as a JPEG picture").arg(label)});
}

void CheckDocuments(const QVariantList& imageInfo, Findings& findings) {
    // Column positions come from the schema. QList::value gives a null QVariant for an index out
    // of range, including -1, so a column the row lacks reads as empty.
    const BankSchema::Table& table = BankSchema::TableNamed(QStringLiteral("ImageInfo"));
    const std::pair<const char*, const char*> documents[] = {{"ExamFZ", "FZFile"}, {"SoftHelp", "HelpFile"}};
    for (const auto& [nameColumn, fileColumn] : documents) {
        const QString column = QString::fromLatin1(nameColumn);
        const QVariant name = imageInfo.value(table.columns.indexOf(column));
        const bool hasDocument = !imageInfo.value(table.columns.indexOf(QString::fromLatin1(fileColumn))).isNull();
        const QString text = name.toString();
        // An empty name without a document is fine; an empty name beside a document is reported
        // because it cannot be shown.
        if (text.isEmpty() && !hasDocument)
            continue;  // no document at all
        if (!IsPlainFileName(text))
            findings.append({column, text.isEmpty()
                                         ? QStringLiteral("empty, but %1 holds a document, which then cannot be shown")
                                               .arg(QString::fromLatin1(fileColumn))
                                         : QStringLiteral("%1 is not a plain file name").arg(Quoted(text))});
        else if (NamesProgramFile(text))
            findings.append({column, QStringLiteral("%1 names a file of the program; give the document a name of "
                                                    "its own, such as \"%2.html\"")
                                         .arg(Quoted(text), column == QStringLiteral("ExamFZ")
                                                                ? QStringLiteral("相关法规")
                                                                : QStringLiteral("软件说明"))});
    }
}

void AddFindings(Problems& problems, const QString& where, const Findings& findings, const QString& prefix) {
    // prefix goes in front of every column name, and the warning flag is copied unchanged.
    for (const Finding& finding : findings)
        problems.append({where, prefix + finding.column, finding.text, finding.warning});
}

}  // namespace BankRules
