/*
 * Runs the three qbank commands on a source folder or an encrypted bank, and maps how each ends to
 * an exit status. Run takes the first argument as the command, answers help requests, checks the
 * argument count and turns a DbError or ToolError into status 2. Build streams each question from
 * SourceReader through BankRules into BankWriter, and commits only when every problem found is a
 * warning. Dump and Check open the bank with BankKey and read it with BankReader. ProblemLog caps
 * what is listed, SortBySourceLine orders it, and LineMap turns stored rowids back into CSV lines.
 */
#include "QbankCommand.h"

#include "BankReader.h"
#include "BankRules.h"
#include "BankWriter.h"
#include "SourceFormat.h"
#include "SourceReader.h"
#include "SourceWriter.h"
#include "ToolError.h"
#include "store/BankKey.h"
#include "store/BankSchema.h"
#include "store/DbError.h"
#include "store/SqlDatabase.h"

#include <QDir>
#include <QFileInfo>
#include <QTextStream>
#include <algorithm>
#include <vector>
#include <utility>

namespace QbankCommand {

namespace {

// Printed on stdout with status 0 when help is asked for without a command, and on stderr with
// status 2 after an empty or unknown command.
const QString ToolUsage = QStringLiteral(
    "Usage: qbank COMMAND ARGUMENTS\n"
    "Makes, unpacks and checks an encrypted question bank.\n"
    "\n"
    "Commands:\n"
    "  build SOURCE_DIR OUT_FILE  make a bank from a source folder\n"
    "  dump BANK OUT_DIR          unpack a bank into a source folder\n"
    "  check BANK                 list every problem found in a bank\n"
    "\n"
    "\"qbank COMMAND --help\" describes one command.\n"
    "Exit status: 0 done, 1 problems found, 2 the command could not run.\n");

// Run fills in the %1 with SourceFormat::CsvColumns() joined by commas, so the header shown is
// built from the same list SourceReader compares against.
const QString BuildUsage = QStringLiteral(
    "Usage: qbank build SOURCE_DIR OUT_FILE\n"
    "Checks every file of SOURCE_DIR, then writes the bank to OUT_FILE. Each problem\n"
    "found is listed on stderr as FILE:LINE: COLUMN: what is wrong, and then nothing\n"
    "is written; a line that starts with \"warning:\" does not keep the bank from being\n"
    "written. An existing OUT_FILE is replaced only once the new bank is complete.\n"
    "\n"
    "SOURCE_DIR holds:\n"
    "  questions.csv  one question per record, UTF-8 CSV under the header\n"
    "                 %1\n"
    "                 QuestionTypes is 单选, 多选 or 判断; TitleItems holds at most 4\n"
    "                 options separated by \"|\", each beginning with its letter\n"
    "                 (\"A．...\"); TitleAnswer is one letter (单选),\n"
    "                 ascending letters (多选) or 对/错 (判断); MediaFile names the\n"
    "                 question's picture in media/\n"
    "  bank.json      the objects TitleTypeValue, ImageInfo, LXInfo and the arrays\n"
    "                 dfInfo, VerInfo; file columns name files in media/; ExamFZ and\n"
    "                 SoftHelp are the plain file names the documents are shown under\n"
    "  media/         the pictures and documents: regular files inside this folder\n"
    "\n"
    "The bank gets indexes for the practice filters (bank and type, chapter, picture\n"
    "questions, wrong count), used for equality lookups only.\n");

const QString DumpUsage = QStringLiteral(
    "Usage: qbank dump BANK OUT_DIR\n"
    "Unpacks BANK into OUT_DIR (created if missing; files there are overwritten) as\n"
    "questions.csv, bank.json and media/, the folder \"qbank build\" reads. Rows that\n"
    "folder cannot hold are listed on stderr. A file that cannot be written in full\n"
    "is left as it was, and the command stops with exit status 2.\n");

const QString CheckUsage = QStringLiteral(
    "Usage: qbank check BANK\n"
    "Lists every problem found in BANK, one per line, then their count; prints\n"
    "\"ok: N questions\" when there is none. Warnings (\"warning: ...\", such as options\n"
    "without their letters) are listed too but are no problem. Exit status 1 when\n"
    "problems are found, 2 when BANK cannot be opened.\n");

// Opens the bank with the key from BankKey(). A DbError is written to err and becomes false, so
// the caller returns Failed; any other exception goes on up to Run.
bool OpenBank(SqlDatabase& db, const QString& path, QTextStream& err) {
    try {
        db.Open(path, BankKey());
        return true;
    } catch (const DbError& e) {
        err << e.Message() << Qt::endl;
        return false;
    }
}

// Problems in the order of the files and lines they point to, so that a
// user can work down the list; those of one line keep their order.
void SortBySourceLine(Problems& problems) {
    // The sort key is a file rank and a line. questions.csv ranks 0 and every other file 1; the
    // line is the number after the first colon, or 0 when there is no colon. "questions.csv:12"
    // gives (0, 12), "bank.json:3" gives (1, 3) and "ImageInfo row 2" gives (1, 0).
    auto key = [](const Problem& problem) {
        const int colon = int(problem.where.indexOf(QLatin1Char(':')));
        const QString file = colon < 0 ? problem.where : problem.where.left(colon);
        const int line = colon < 0 ? 0 : problem.where.mid(colon + 1).toInt();
        return std::pair{file == SourceFormat::QuestionsFile ? 0 : 1, line};
    };
    std::stable_sort(problems.begin(), problems.end(),
                     [&](const Problem& a, const Problem& b) { return key(a) < key(b); });
}

// The source line of each stored question, by rowid, kept as the places
// where a question does not follow on the line after the one before: a
// file of one question per line needs a single entry, however long.
class LineMap {
public:
    void Add(qint64 rowid, int line) {
        if (m_steps.empty() || Line(rowid) != line)
            m_steps.push_back({rowid, line});
    }
    // Uses upper_bound to find the last step at or below rowid, then counts on from it. With steps
    // (1, 2) and (3, 5), rowid 4 maps to 5 + 1 = 6. A rowid before the first step, or any rowid
    // while the map is empty, gives 0.
    int Line(qint64 rowid) const {
        auto step = std::upper_bound(m_steps.begin(), m_steps.end(), rowid,
                                     [](qint64 r, const std::pair<qint64, int>& s) { return r < s.first; });
        if (step == m_steps.begin())
            return 0;
        --step;
        return step->second + int(rowid - step->first);
    }

private:
    std::vector<std::pair<qint64, int>> m_steps;
};

QString QuestionsWhere(int line) { return QStringLiteral("%1:%2").arg(SourceFormat::QuestionsFile).arg(line); }

// What a command lists: every problem up to a limit and the first warnings,
// past those only their number, so that a large source with the same
// mistake in every row floods neither the screen nor the memory.
class ProblemLog {
public:
    explicit ProblemLog(Problems& problems) : m_problems(problems) {}

    // Looks at what was appended since the last call.
    void Trim() {
        // Moves each problem that is still under its kind's limit down over the dropped ones and
        // only counts the rest, then cuts the list. m_seen moves to the new end, so the next call
        // looks only at later appends. With 100 warnings already listed, the 101st is counted in
        // m_moreWarnings and removed; errors are kept up to 10000.
        qsizetype kept = m_seen;
        for (qsizetype i = m_seen; i < m_problems.size(); ++i) {
            const bool warning = m_problems[i].warning;
            qsizetype& listed = warning ? m_listedWarnings : m_listedErrors;
            if (listed >= (warning ? kWarningsListed : kErrorsListed)) {
                ++(warning ? m_moreWarnings : m_moreErrors);
                continue;
            }
            ++listed;
            if (kept != i)
                m_problems[kept] = std::move(m_problems[i]);
            ++kept;
        }
        m_problems.resize(kept);
        m_seen = kept;
    }
    // The totals include the problems that were counted but not kept.
    qsizetype Errors() const { return m_listedErrors + m_moreErrors; }
    qsizetype Warnings() const { return m_listedWarnings + m_moreWarnings; }

    void Print(QTextStream& stream) {
        // Trims first, so that problems appended since the last Trim are counted and capped before
        // sorting. In Check that means all of them, because the log is made after they are
        // collected.
        Trim();
        SortBySourceLine(m_problems);
        for (const Problem& problem : m_problems)
            stream << problem.ToString() << '\n';
        if (m_moreErrors > 0)
            stream << QStringLiteral("... and %1 more problem(s), not listed").arg(m_moreErrors) << '\n';
        if (m_moreWarnings > 0)
            stream << QStringLiteral("warning: ... and %1 more warning(s), not listed").arg(m_moreWarnings) << '\n';
    }

private:
    static constexpr qsizetype kErrorsListed = 10000;
    static constexpr qsizetype kWarningsListed = 100;
    Problems& m_problems;
    qsizetype m_seen = 0;
    qsizetype m_listedErrors = 0, m_listedWarnings = 0, m_moreErrors = 0, m_moreWarnings = 0;
};

// Returns Failed when the source folder does not exist, ProblemsFound when any problem other than
// a warning was found, and Done after the bank is committed.
int Build(const QString& sourceDir, const QString& outFile, QTextStream& out, QTextStream& err) {
    if (!QFileInfo(sourceDir).isDir()) {
        err << QStringLiteral("%1: no such folder").arg(QDir::toNativeSeparators(sourceDir)) << Qt::endl;
        return Failed;
    }
    // The questions go from the file into the new bank one at a time, so a
    // source of any size builds in little memory; the bank is only renamed
    // into place once everything has been read without a problem.
    SourceReader reader(sourceDir);
    Problems problems;
    ProblemLog log(problems);
    BankContent settings;
    // The settings are read and their rows handed to the writer before the questions are streamed.
    // A problem in them is only acted on at the end, together with all the others.
    reader.ReadSettings(settings, problems);
    BankWriter writer(outFile);
    for (auto it = settings.rows.cbegin(); it != settings.rows.cend(); ++it)
        writer.AddRows(it.key(), it.value());

    // Looks up by name, in the question table's schema, the indexes of the columns that BankRules
    // checks.
    const QStringList columns = BankSchema::TableNamed(QStringLiteral("BankTestlib")).columns;
    auto column = [&](const char* name) { return int(columns.indexOf(QString::fromLatin1(name))); };
    const int id = column("TitleID"), items = column("TitleItems"), type = column("QuestionTypes"),
              answer = column("TitleAnswer"), value = column("TitleValue"), filesExt = column("FilesExt");
    LineMap lines;
    qint64 questions = 0;
    BankWriter::QuestionFields fields;
    reader.ReadQuestions(problems, [&](const SourceQuestion& question) {
        for (int c = 0; c < BankWriter::QuestionColumns; ++c)
            fields[size_t(c)] = question.Field(c);
        BankRules::Findings findings;
        BankRules::CheckQuestion({fields[size_t(id)], fields[size_t(items)], fields[size_t(type)],
                                  fields[size_t(answer)], fields[size_t(value)], fields[size_t(filesExt)]},
                                 question.picture, findings);
        // A question is written whatever its findings. Any that are not warnings keep the bank
        // from being committed at the end.
        if (!findings.isEmpty())
            BankRules::AddFindings(problems, question.Where(), findings);
        // The rowid that AddQuestion returns is paired with the record's line, so that repeated
        // TitleIDs found later can be reported at their source lines.
        lines.Add(writer.AddQuestion(fields, question.errorNum, question.picture.bytes), question.Line());
        ++questions;
        // Trimming after every question keeps the problem list bounded, however many rows repeat
        // the same mistake.
        log.Trim();
    });
    // Each repeat is reported at the line of the repeating question and names the line where the
    // TitleID first appeared; LineMap gives both lines.
    for (const BankWriter::Repeat& repeat : writer.FinishQuestions())
        problems.append({QuestionsWhere(lines.Line(repeat.rowid)), QStringLiteral("TitleID"),
                         BankRules::RepeatedIdText(repeat.titleId, QuestionsWhere(lines.Line(repeat.firstRowid)))});

    log.Print(err);
    // Any problem that is not a warning, including those only counted past the cap, stops the
    // build before Commit.
    if (log.Errors() > 0) {
        err << QStringLiteral("%1 problem(s); %2 was not written").arg(log.Errors()).arg(QDir::toNativeSeparators(outFile))
            << Qt::endl;
        return ProblemsFound;
    }
    // Flushing here gets the listed warnings onto stderr before the bank is committed.
    err.flush();
    writer.Commit();
    out << QStringLiteral("%1: %2 questions").arg(QDir::toNativeSeparators(outFile)).arg(questions) << Qt::endl;
    return Done;
}

// Every problem BankReader reports is printed as a warning, followed by the rows it left unpacked.
// None of them changes the exit status, which is Done once SourceWriter has written the folder and
// returned its count of media files.
int Dump(const QString& bank, const QString& outDir, QTextStream& out, QTextStream& err) {
    SqlDatabase db;
    if (!OpenBank(db, bank, err))
        return Failed;
    Problems problems;
    BankReader reader(db);
    const BankContent content = reader.Read(problems);
    for (const Problem& problem : problems)
        err << QStringLiteral("warning: ") << problem.ToString() << '\n';
    for (const QString& leftover : reader.Leftovers())
        err << QStringLiteral("warning: not unpacked: ") << leftover << '\n';
    const int mediaFiles = SourceWriter(outDir).Write(content);
    out << QStringLiteral("%1: %2 questions, %3 media files")
               .arg(QDir::toNativeSeparators(outDir))
               .arg(content.questions.size())
               .arg(mediaFiles)
        << Qt::endl;
    return Done;
}

// Prints its list on out rather than err. Warnings alone still end in Done.
int Check(const QString& bank, QTextStream& out, QTextStream& err) {
    SqlDatabase db;
    if (!OpenBank(db, bank, err))
        return Failed;
    Problems problems;
    BankReader reader(db);
    const BankContent content = reader.Read(problems);
    // The rules would only repeat a missing column as a bad value in every row.
    if (!reader.IncompleteTables().contains(QStringLiteral("BankTestlib")))
        problems += BankRules::CheckQuestions(content.questions);
    const QString imageInfo = QStringLiteral("ImageInfo");
    const BankSchema::Table& imageTable = BankSchema::TableNamed(imageInfo);
    const QList<QVariantList> imageRows = content.rows.value(imageInfo);
    // Each ImageInfo row is named like "ImageInfo row 1" and has its documents checked. Each
    // picture column that holds a value also goes to CheckBackPicture.
    for (qsizetype r = 0; r < imageRows.size(); ++r) {
        const QString where = QStringLiteral("%1 row %2").arg(imageInfo).arg(r + 1);
        BankRules::Findings findings;
        BankRules::CheckDocuments(imageRows[r], findings);
        BankRules::AddFindings(problems, where, findings);
        for (const QString& column : BankRules::PictureColumns()) {
            // QList::value gives a null QVariant when indexOf finds no such column, so a missing
            // column is skipped just like an empty one.
            const QVariant value = imageRows[r].value(imageTable.columns.indexOf(column));
            if (!value.isNull())
                BankRules::CheckBackPicture(where, column,
                                            QStringLiteral("the stored picture"), value.toByteArray(), problems);
        }
    }
    // The log is made only after every problem has been collected, so Print's Trim caps them all
    // at once.
    ProblemLog log(problems);
    log.Print(out);
    const QString warned = log.Warnings() > 0 ? QStringLiteral(", %1 warning(s)").arg(log.Warnings()) : QString();
    if (log.Errors() > 0) {
        out << QStringLiteral("%1 problem(s)").arg(log.Errors()) << warned << Qt::endl;
        return ProblemsFound;
    }
    out << QStringLiteral("ok: %1 questions").arg(content.questions.size()) << warned << Qt::endl;
    return Done;
}

// Help may come anywhere after the command: "qbank build SRC --help" prints the usage instead of
// building.
bool AsksForHelp(const QStringList& arguments) {
    return arguments.contains(QStringLiteral("--help")) || arguments.contains(QStringLiteral("-h"));
}

}  // namespace

int Run(const QStringList& arguments, QTextStream& out, QTextStream& err) {
    // An empty argument list prints the tool's usage on stderr and returns Failed. "--help", "-h"
    // or "help" as the command prints it on stdout and returns Done.
    if (arguments.isEmpty()) {
        err << ToolUsage;
        return Failed;
    }
    const QString command = arguments.first();
    const QStringList rest = arguments.mid(1);
    if (command == QStringLiteral("--help") || command == QStringLiteral("-h") || command == QStringLiteral("help")) {
        out << ToolUsage;
        return Done;
    }

    struct Command {
        QString name;
        QString usage;
        int argumentCount;
    };
    const QList<Command> commands{{QStringLiteral("build"), BuildUsage.arg(SourceFormat::CsvColumns().join(QLatin1Char(','))), 2},
                                  {QStringLiteral("dump"), DumpUsage, 2},
                                  {QStringLiteral("check"), CheckUsage, 1}};
    for (const Command& known : commands) {
        if (known.name != command)
            continue;
        if (AsksForHelp(rest)) {
            out << known.usage;
            return Done;
        }
        // Each command needs exactly its argumentCount arguments; too few or too many prints the
        // count and the usage.
        if (rest.size() != known.argumentCount) {
            err << QStringLiteral("qbank %1: expected %2 argument(s), got %3\n").arg(command).arg(known.argumentCount).arg(rest.size())
                << known.usage;
            return Failed;
        }
        // A DbError or ToolError thrown anywhere inside a command ends it with its message on
        // stderr and status 2. Other exceptions are not caught here.
        try {
            if (command == QStringLiteral("build"))
                return Build(rest[0], rest[1], out, err);
            if (command == QStringLiteral("dump"))
                return Dump(rest[0], rest[1], out, err);
            return Check(rest[0], out, err);
        } catch (const DbError& e) {
            err << e.Message() << Qt::endl;
        } catch (const ToolError& e) {
            err << e.Message() << Qt::endl;
        }
        return Failed;
    }
    err << QStringLiteral("qbank: unknown command \"%1\"\n").arg(command) << ToolUsage;
    return Failed;
}

}  // namespace QbankCommand
