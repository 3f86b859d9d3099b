#pragma once

#include <QList>
#include <QString>

#include <optional>
#include <utility>

namespace korvane {

// Someone who can be mentioned in a comment of a project's task.
struct MentionCandidate
{
    QString userId;
    std::optional<QString> displayName{};
    std::optional<QString> email{};

    // What a pick writes after "@": the trimmed display name, else the e-mail's part
    // before "@", else the user id.
    QString insertLabel() const;

    bool operator==(const MentionCandidate&) const = default;
};

// A mention picked from the suggestions.
struct MentionSelection
{
    QString userId;
    QString label;

    bool operator==(const MentionSelection&) const = default;
};

// The text typed between the last "@" before the cursor and the cursor, when that
// "@" starts the text or follows white space and the typed part holds no white
// space; none otherwise (also for a cursor of -1).
std::optional<QString> activeMentionQuery(const QString& text, int cursor);

// None: no suggestions; empty query: the first six; otherwise the first six whose
// name or e-mail contains the query, case-blind.
QList<MentionCandidate> filterMentionSuggestions(const QList<MentionCandidate>& candidates,
                                                 const std::optional<QString>& query);

// The text with "@label " in place of the "@query" before the cursor, and the new
// cursor position; none when there is no "@" before the cursor.
std::optional<std::pair<QString, int>> insertMentionInto(const QString& text, int cursor,
                                                         const MentionCandidate& candidate);

// Who the body mentions: user id → the label written. Picked selections count while
// "@label" stays in the body; a candidate also counts when "@" and one of its names
// is in the body and no other candidate has that name. The signed-in user never does.
QList<std::pair<QString, QString>> resolveMentions(const QString& body, const QList<MentionCandidate>& candidates,
                                                   const QList<MentionSelection>& selections,
                                                   const std::optional<QString>& currentUserId);

} // namespace korvane
