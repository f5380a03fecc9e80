/*
 * Reads and writes one practice position per name in the bank's VerInfo table, through the
 * module's shared query and its keyed update.
 */
#include "Progress.h"

#include "store/Tdm.h"

#include <limits>

int LoadProgress(Tdm& module, const QString& name) {
    module.OpenQuery(QStringLiteral("select * from VerInfo where Name=?"), {name});
    if (module.Qry.IsEmpty())
        return -1;
    const qint64 saved = module.Qry.FieldByName(QStringLiteral("Ver")).AsInteger();
    // A stored value beyond the int range counts as none, the same as a negative one.
    return saved < 0 || saved > std::numeric_limits<int>::max() ? -1 : int(saved);
}

void SaveProgress(Tdm& module, const QString& name, int position) {
    KeyedUpdate update{QStringLiteral("VerInfo"), QStringLiteral("Name"), true, {}};
    update.rows.push_back({name, {{QStringLiteral("Ver"), position}}});
    module.UpdateInTransaction(update);
}
