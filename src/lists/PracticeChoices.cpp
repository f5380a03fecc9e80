/*
 * Reads the choice lists of the practice starters, each with one query through the module's shared
 * query object.
 */
#include "PracticeChoices.h"

#include "store/Tdm.h"

#include <QSet>

namespace {
// The first field of every row of the query.
QStringList Column(Tdm& module, const QString& sql, const QString& field) {
    module.OpenQuery(sql);
    QStringList values;
    // Reads exactly RecordCount rows, advancing after each read.
    for (int i = 0, rows = module.Qry.RecordCount(); i < rows; ++i, module.Qry.Next())
        values << module.Qry.FieldByName(field).AsString();
    return values;
}
}  // namespace

QStringList PracticeBankNames(Tdm& module) {
    const QStringList rows = Column(
        module,
        QStringLiteral(
            "select distinct ExamName,TopicTypes from BankTestlib where TopicTypes like '%练习%' ORDER BY TopicTypes"),
        QStringLiteral("ExamName"));
    // Names are kept as they are, so quotes, spaces or a leading digit do no harm.
    QStringList names;
    QSet<QString> seen;
    // The query is distinct over name and kind, so a name comes back once per kind; only its first
    // appearance is kept.
    for (const QString& name : rows) {
        if (seen.contains(name))
            continue;
        seen.insert(name);
        names << name;
    }
    return names;
}

QStringList CategoryNames(Tdm& module) {
    // Distinct over chapter and subject pairs, with no further removal of repeats.
    return Column(module, QStringLiteral("select distinct Sections,Subjects from BankTestlib  ORDER BY Subjects"),
                  QStringLiteral("Sections"));
}

QStringList ReviewChapterNames(Tdm& module) {
    // Distinct over chapter and kind pairs, so a chapter under two kinds comes back once for each.
    return Column(module,
                  QStringLiteral("select distinct Sections,TopicTypes from BankTestlib where TopicTypes "
                                 "like '%练习%' ORDER BY TopicTypes"),
                  QStringLiteral("Sections"));
}
