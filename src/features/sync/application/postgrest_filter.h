#pragma once

#include <QString>
#include <QStringList>

namespace korvane {

// "column=eq.<value>", the value percent-encoded whole, so no character of it can
// end the parameter or start another.
QString postgrestEqFilter(const QString& column, const QString& value);
// "column=in.("a","b")": each item quoted (with \" and \\ inside), then encoded,
// so a comma or parenthesis in an id cannot split or close the list.
QString postgrestInFilter(const QString& column, const QStringList& values);
// A value in double quotes with the grammar's escapes.
QString postgrestQuoted(const QString& value);

} // namespace korvane
