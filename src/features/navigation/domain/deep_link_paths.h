#pragma once

#include <QString>
#include <QUrl>

#include <optional>

namespace korvane {

// The elements of a "korvane" link: the host lower-cased (when there is one), then
// the decoded path segments.
QStringList korvaneLinkElements(const QUrl& uri);

// A "korvane" link whose first element is "widget-action".
bool isWidgetActionUri(const QUrl& uri);

// The location a "korvane" link opens; "/today" for anything unknown or for an id
// that is not a plain id.
QString korvaneDeepLinkPath(const QUrl& uri);

// "/auth/reset?email=…" when the link carries a non-empty e-mail, else "/auth/reset".
QString resetDeepLinkPath(const QUrl& uri);

// A web application address ("/t/<id>", "/p/<id>") as a location; none when the
// first segment is neither or there is no second one. An id that is not a plain
// id gives "/today".
std::optional<QString> webAddressPath(const QUrl& uri);

} // namespace korvane
