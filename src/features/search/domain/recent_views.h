#pragma once

#include <QString>
#include <QStringList>

#include <optional>

namespace korvane {

inline const QString kRecentViewsKey = QStringLiteral("recent_views");
constexpr int kMaxRecentViews = 10;

// The stored list; anything that is not a JSON array reads as empty.
QStringList decodeRecentViews(const std::optional<QString>& stored);
QString encodeRecentViews(const QStringList& locations);

// List pages, projects, labels and habits are remembered; a habit's edit page and
// every other page are not. A query part counts as part of the location.
bool isRecordableLocation(const QString& location);

// The list after visiting `location`: it first, no repeats, at most ten.
QStringList withRecentView(const QStringList& views, const QString& location);

} // namespace korvane
