/*
 * Fills a BankBranding from three tables, each opened in turn on the module's one shared Tab
 * dataset. Every field is read right after its own table opens, because the next OpenTable moves
 * Tab away.
 */
#include "BankBranding.h"

#include "store/Tdm.h"

namespace {
std::optional<QByteArray> Picture(const Field& field) {
    // A null field leaves the part unset instead of holding empty bytes, so only a stored picture
    // replaces what is shown.
    if (field.IsNull())
        return std::nullopt;
    return field.AsBytes();
}
}  // namespace

void ReadBankBranding(Tdm& module, BankBranding& branding) {
    module.OpenTable(QStringLiteral("TitleTypeValue"));
    branding.title = module.Tab.FieldByName(QStringLiteral("SoftTitle")).AsString();

    module.OpenTable(QStringLiteral("ImageInfo"));
    branding.banner = Picture(module.Tab.FieldByName(QStringLiteral("BackPic1")));
    branding.background = Picture(module.Tab.FieldByName(QStringLiteral("BackPic2")));

    module.OpenTable(QStringLiteral("LXInfo"));
    branding.qq = module.Tab.FieldByName(QStringLiteral("QQ")).AsString();
    branding.phone = module.Tab.FieldByName(QStringLiteral("Phone")).AsString();
    branding.email = module.Tab.FieldByName(QStringLiteral("EMail")).AsString();
}
