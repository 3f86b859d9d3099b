#pragma once

#include <QString>

namespace korvane {

// What the account screens say about an address that cannot be one.
inline const QString kBadEmailMessage = QStringLiteral("Неверный формат email.");

// A plausible address: text, one "@", a domain with a dot, no spaces. The server
// has the last word; this only spares a request that cannot succeed.
bool looksLikeEmail(const QString& text);

} // namespace korvane
