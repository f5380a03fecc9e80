/*
 * Turns sessions and their judged answers into CSV bytes, and writes such bytes to disk in one
 * step. Answers are grouped by session id and sessions sorted by end time. Each row is the eleven
 * session fields followed by five answer fields, under a sixteen-column header. Texts from the
 * bank or the user pass through Text, which guards formula starts before quoting.
 * SaveStudyRecordCsv writes through QSaveFile, so a failure leaves the old file.
 */
#include "StudyRecordCsv.h"

#include "SessionKind.h"

#include <QDateTime>
#include <QHash>
#include <QLocale>
#include <QSaveFile>
#include <QStringList>
#include <algorithm>

namespace {

// A field holding a comma, quote, CR or LF is wrapped in quotes with each inner quote doubled, so
// a"b,c becomes "a""b,c"; any other field passes unchanged.
QString Quoted(const QString& field) {
    static const QString special = QStringLiteral(",\"\r\n");
    for (const QChar c : field) {
        if (special.contains(c)) {
            QString quoted = field;
            quoted.replace(QLatin1Char('"'), QLatin1String("\"\""));
            return QLatin1Char('"') + quoted + QLatin1Char('"');
        }
    }
    return field;
}

// A text from the bank or the user.
QString Text(const QString& text) {
    // Besides =, +, - and @, a leading tab or CR also gets the apostrophe; the prefixed text then
    // goes through Quoted like any other.
    static const QString formulaStarts = QStringLiteral("=+-@\t\r");
    if (!text.isEmpty() && formulaStarts.contains(text.front()))
        return Quoted(QLatin1Char('\'') + text);
    return Quoted(text);
}

QString Time(qint64 seconds) {
    // Converted to local time, to the second.
    return QDateTime::fromSecsSinceEpoch(seconds).toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
}

// No value gives an empty field; a value keeps up to 15 significant digits, so 92.5 stays 92.5.
QString Number(const std::optional<double>& value) {
    // A dot whatever the user's settings: the comma would split the field.
    return value ? QLocale::c().toString(*value, 'g', 15) : QString();
}

// An unset count of seconds also gives an empty field.
QString Number(const std::optional<int>& value) { return value ? QString::number(*value) : QString(); }

QStringList SessionFields(const HistorySession& session) {
    // Eleven fields, in the order of the first eleven header titles.
    return {Time(session.startedAt),
            Time(session.endedAt),
            SessionKindTitle(session.kind),
            Text(session.name),
            QString::number(session.questions),
            QString::number(session.answered),
            QString::number(session.right),
            Number(session.score),
            Number(session.fullScore),
            Text(session.grade),
            Number(session.secondsUsed)};
}

}  // namespace

QByteArray StudyRecordCsv(const std::vector<HistorySession>& sessions, const std::vector<HistoryAnswer>& answers) {
    // Answers keep their input order within their session; an answer whose session id matches no
    // session is never written.
    QHash<qint64, std::vector<const HistoryAnswer*>> bySession;
    for (const HistoryAnswer& answer : answers)
        bySession[answer.sessionId].push_back(&answer);
    std::vector<const HistorySession*> oldestFirst;
    for (const HistorySession& session : sessions)
        oldestFirst.push_back(&session);
    // Ties in end time are broken by id, so rows come out in the same order whatever the input
    // order.
    std::stable_sort(oldestFirst.begin(), oldestFirst.end(), [](const HistorySession* a, const HistorySession* b) {
        return a->endedAt != b->endedAt ? a->endedAt < b->endedAt : a->id < b->id;
    });

    QString text;
    auto addRow = [&text](const QStringList& fields) {
        text += fields.join(QLatin1Char(','));
        text += QLatin1String("\r\n");
    };
    addRow({QStringLiteral("开始时间"), QStringLiteral("结束时间"), QStringLiteral("类型"), QStringLiteral("名称"),
            QStringLiteral("题数"), QStringLiteral("已答"), QStringLiteral("答对"), QStringLiteral("得分"),
            QStringLiteral("满分"), QStringLiteral("等级"), QStringLiteral("用时(秒)"), QStringLiteral("题号"),
            QStringLiteral("章节"), QStringLiteral("题型"), QStringLiteral("所选答案"), QStringLiteral("判定")});
    for (const HistorySession* session : oldestFirst) {
        const QStringList fields = SessionFields(*session);
        const auto found = bySession.constFind(session->id);
        if (found == bySession.constEnd()) {
            // Five empty fields keep the row at the header's sixteen columns.
            addRow(fields + QStringList{QString(), QString(), QString(), QString(), QString()});
            continue;
        }
        for (const HistoryAnswer* answer : *found)
            addRow(fields + QStringList{Text(answer->titleId), Text(answer->chapter), Text(answer->type),
                                        Text(answer->answer),
                                        answer->right ? QStringLiteral("对") : QStringLiteral("错")});
    }
    // These three bytes are the UTF-8 byte-order mark.
    return QByteArray("\xEF\xBB\xBF") + text.toUtf8();
}

QString SaveStudyRecordCsv(const QString& path, const QByteArray& bytes) {
    QSaveFile file(path);
    // QSaveFile writes to a temporary file; the target changes only on commit.
    if (!file.open(QIODevice::WriteOnly))
        return file.errorString();
    if (file.write(bytes) != bytes.size()) {
        const QString reason = file.errorString();
        // The reason is read first, then the write is cancelled so the partial bytes are discarded
        // and never committed.
        file.cancelWriting();
        return reason;
    }
    if (!file.commit())
        return file.errorString();
    // An empty text tells the caller the file was written.
    return {};
}
