#pragma once

#include <QList>
#include <QPair>
#include <QString>
#include <QUrl>

namespace korvane {

// Sets the query of `url` from name/value pairs, each percent-encoded on its own
// (a space is %20, a plus %2B), so no value can add or split a parameter.
void setEncodedQuery(QUrl& url, const QList<QPair<QString, QString>>& items);

} // namespace korvane
