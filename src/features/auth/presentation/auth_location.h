#pragma once

#include <QList>
#include <QPair>
#include <QString>

namespace korvane {

// "path" or "path?next=<next>" with `next` encoded as one URI component.
QString withReturnPath(const QString& path, const QString& next);

// "path?k1=v1&k2=v2" with each value encoded as one URI component; pairs whose value
// is empty are left out.
QString withQuery(const QString& path, const QList<QPair<QString, QString>>& pairs);

// Where a finished auth screen goes: `next`, or "/today".
QString afterSignIn(const QString& next);

} // namespace korvane
