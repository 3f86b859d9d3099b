#pragma once

#include <QString>
#include <QUrl>

namespace korvane {

// A location as it may be logged: without its query, fragment and user info, which
// can carry invite codes, link tokens and session secrets.
QString redactedForLog(const QUrl& location);
QString redactedForLog(const QString& location);

} // namespace korvane
