#pragma once

#include "BankContent.h"

#include <QString>

// Writes bank content to a new encrypted bank. The bank is made under a
// temporary name beside the target and renamed over it only when complete,
// so the target is either the old file or the whole new bank, never a part.
namespace BankWriter {

void Write(const BankContent& content, const QString& path);  // throws DbError, ToolError

}  // namespace BankWriter
