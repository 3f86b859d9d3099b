#pragma once

#include "features/mentions/domain/mention_candidate.h"
#include "features/mentions/domain/mention_map.h"
#include "features/mentions/domain/mention_selection.h"
#include "features/mentions/domain/mention_span.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

namespace korvane {

// A text field's value: its text and the cursor (-1 when there is no valid cursor).
struct MentionEditValue
{
    QString text;
    int cursor = -1;

    bool operator==(const MentionEditValue&) const = default;
};

inline constexpr int kMaxMentionSuggestions = 6;

// The word typed after an "@" that starts a word and ends at the cursor; none when
// the cursor is not inside such a word.
std::optional<QString> activeMentionQuery(const QString& text, int cursor);
// The first few candidates whose name or e-mail contains the query (any case).
QList<MentionCandidate> filterMentionSuggestions(const QList<MentionCandidate>& candidates,
                                                 const std::optional<QString>& query);
// Replaces the "@query" before the cursor by "@label " and puts the cursor behind it;
// none when there is nothing to replace.
std::optional<MentionEditValue> insertMentionInto(const MentionEditValue& value, const MentionCandidate& candidate);
// Candidates with an id, without the signed-in user, each id once (first wins).
QList<MentionCandidate> dedupeCandidates(const QList<MentionCandidate>& candidates, const std::optional<QString>& selfId);
bool isAmbiguousLabel(const MentionCandidate& candidate, const QList<MentionCandidate>& candidates);
// True when the body holds "@label" as a whole mention: the "@" starts a word and the
// label is not the start of a longer word ("@анна" is not found in "@аннабель").
bool containsMention(const QString& body, const QString& label);
// Who a comment body mentions: picked people still named in it, and people whose
// label is typed and belongs to nobody else. At each "@" the longest name written
// there counts, so "@Анна Петрова" does not also mention "Анна". Never the
// signed-in user.
MentionMap resolveMentions(const QString& body, const QList<MentionCandidate>& candidates,
                           const QList<MentionSelection>& selections, const std::optional<QString>& selfId);
// The body cut into plain pieces and highlighted "@label" pieces.
QList<MentionSpan> splitMentionSpans(const QString& text, const QStringList& labels);

} // namespace korvane
