#pragma once

#include <QList>
#include <QString>

namespace korvane {

// The first three numbers of a dotted version, each read from its part's leading
// decimal digits ("3-beta" reads 3, "rc1" reads 0); missing parts are 0 and parts
// after the third are ignored.
QList<qint64> parseVersion(const QString& text);

// Negative, zero or positive as `a` is older than, as old as, or newer than `b`.
// The banner and the manual check both use this one rule, so a release is offered
// only when its first three numbers are higher than the running version's: a
// pre-release suffix never makes an older or equal build look newer.
int compareSemver(const QString& a, const QString& b);

inline bool isNewerVersion(const QString& candidate, const QString& current)
{
    return compareSemver(candidate, current) > 0;
}

} // namespace korvane
