#pragma once

#include <QByteArray>
#include <QList>
#include <QPair>
#include <QString>

namespace korvane {

// Splits a raw query string into decoded name/value pairs. A "+" is a space (form
// encoding, as browsers and the official JS client send it); "%2B" is a plus.
QList<QPair<QString, QString>> parseQueryString(const QByteArray& raw);

} // namespace korvane
