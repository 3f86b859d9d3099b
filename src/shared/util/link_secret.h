#pragma once

#include <QString>
#include <QUrl>

#include <optional>

namespace korvane {

// The invite token in a join link's fragment ("#invite=<token>"), or none.
std::optional<QString> secretFromFragment(const QUrl& url);
// The same: what the router calls for "/join".
std::optional<QString> readLinkSecret(const QUrl& url);

// The full link texts on the web application's base address.
QString inviteLinkUrl(const QString& baseAddress, const QString& token);
QString guestLinkUrl(const QString& baseAddress, const QString& token);

} // namespace korvane
