#pragma once

#include <QByteArray>
#include <QString>
#include <optional>

class Tdm;

// What the bank shows in the main window: the caption (TitleTypeValue), the
// banner and background pictures, still encoded (ImageInfo), and the contact
// details of the status bar (LXInfo). A part not read, or a picture the bank
// holds none of, stays empty: the window keeps what it shows there.
struct BankBranding {
    std::optional<QString> title;
    std::optional<QByteArray> banner;
    std::optional<QByteArray> background;
    std::optional<QString> qq;
    std::optional<QString> phone;
    std::optional<QString> email;
};

// Reads the parts in that order into branding. Throws DbError at the first
// part that cannot be read, with the parts before it filled in: a damaged
// table costs only what comes after it.
void ReadBankBranding(Tdm& module, BankBranding& branding);
