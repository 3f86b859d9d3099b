#pragma once

#include "database/live_query.h"
#include "features/mentions/domain/mention_candidate.h"

#include <QList>
#include <QString>

#include <memory>
#include <optional>

namespace korvane {

class KorvaneDatabase;

// Who can be mentioned in the project: its members in their order, then its owner,
// never the signed-in user (none at all while signed out).
QList<MentionCandidate> mentionCandidatesOf(KorvaneDatabase& database, const QString& projectId,
                                            const std::optional<QString>& selfId);
// The same list, read again whenever members, profiles or the project change.
std::shared_ptr<LiveQuery<QList<MentionCandidate>>> watchMentionCandidates(KorvaneDatabase& database,
                                                                           const QString& projectId);

} // namespace korvane
