#pragma once

#include <QJsonObject>
#include <QString>
#include <QStringList>

#include <optional>

namespace korvane {

// The id of the group of tasks without a section in the collapsed set.
inline const QString kNoSectionId = QStringLiteral("__no_section__");
inline const QString kShowCompletedViewPrefKey = QStringLiteral("showCompleted");

QString hiddenSectionsKey(const QString& projectId);
QString collapsedSectionsKey(const QString& projectId);
QString dashboardHiddenKey(const QString& projectId);

// A stored JSON array of ids as an ordered set: its string elements in order, each
// once. Anything unreadable is the empty set.
QStringList parseIdSet(const std::optional<QString>& text);
QStringList parseIdSet(const QJsonValue& value);
// Compact JSON array text ("[]" when empty).
QString encodeIdSet(const QStringList& ids);
// `ids` with `id` added at the end (kept in place when there) or removed.
QStringList withMembership(QStringList ids, const QString& id, bool member);

// True only for exactly "1".
bool parseDashboardHidden(const std::optional<QString>& text);

// The project ids under "showCompleted" of a profile's view preferences.
QStringList parseShowCompleted(const std::optional<QString>& viewPrefs);

} // namespace korvane
