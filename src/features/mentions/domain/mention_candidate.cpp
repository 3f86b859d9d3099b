#include "features/mentions/domain/mention_candidate.h"

#include <QSet>

namespace korvane {

namespace {

constexpr int kSuggestionLimit = 6;

int mentionStart(const QString& text, int cursor)
{
    if (cursor < 0 || cursor > text.size())
        return -1;
    return int(text.left(cursor).lastIndexOf(QLatin1Char('@')));
}

// The lower-case names a candidate can be written by.
QStringList namesOf(const MentionCandidate& candidate)
{
    QStringList names;
    if (candidate.displayName && !candidate.displayName->trimmed().isEmpty())
        names << candidate.displayName->trimmed().toLower();
    if (candidate.email && candidate.email->contains(QLatin1Char('@')))
        names << candidate.email->section(QLatin1Char('@'), 0, 0).toLower();
    names.removeAll(QString());
    return names;
}

void addOnce(QList<std::pair<QString, QString>>& mentions, const QString& userId, const QString& label)
{
    for (const auto& mention : mentions) {
        if (mention.first == userId)
            return;
    }
    mentions.append({userId, label});
}

} // namespace

QString MentionCandidate::insertLabel() const
{
    if (displayName && !displayName->trimmed().isEmpty())
        return displayName->trimmed();
    if (email && !email->isEmpty())
        return email->section(QLatin1Char('@'), 0, 0);
    return userId;
}

std::optional<QString> activeMentionQuery(const QString& text, int cursor)
{
    const int at = mentionStart(text, cursor);
    if (at < 0)
        return std::nullopt;
    if (at > 0 && !text.at(at - 1).isSpace())
        return std::nullopt;
    const QString typed = text.mid(at + 1, cursor - at - 1);
    for (const QChar c : typed) {
        if (c.isSpace())
            return std::nullopt;
    }
    return typed;
}

QList<MentionCandidate> filterMentionSuggestions(const QList<MentionCandidate>& candidates,
                                                 const std::optional<QString>& query)
{
    if (!query)
        return {};
    const QString needle = query->toLower();
    QList<MentionCandidate> found;
    for (const MentionCandidate& candidate : candidates) {
        if (found.size() == kSuggestionLimit)
            break;
        const bool matches = needle.isEmpty() || candidate.displayName.value_or(QString()).toLower().contains(needle)
            || candidate.email.value_or(QString()).toLower().contains(needle);
        if (matches)
            found << candidate;
    }
    return found;
}

std::optional<std::pair<QString, int>> insertMentionInto(const QString& text, int cursor,
                                                         const MentionCandidate& candidate)
{
    const int at = mentionStart(text, cursor);
    if (at < 0)
        return std::nullopt;
    const QString inserted = QLatin1Char('@') + candidate.insertLabel() + QLatin1Char(' ');
    return std::make_pair(text.left(at) + inserted + text.mid(cursor), int(at + inserted.size()));
}

QList<std::pair<QString, QString>> resolveMentions(const QString& body, const QList<MentionCandidate>& candidates,
                                                   const QList<MentionSelection>& selections,
                                                   const std::optional<QString>& currentUserId)
{
    QList<std::pair<QString, QString>> mentions;
    if (!body.contains(QLatin1Char('@')))
        return mentions;
    const QString lowered = body.toLower();
    const auto isMe = [&](const QString& userId) { return currentUserId && *currentUserId == userId; };
    for (const MentionSelection& selection : selections) {
        if (isMe(selection.userId) || selection.label.isEmpty())
            continue;
        if (!lowered.contains(QLatin1Char('@') + selection.label.toLower()))
            continue;
        QString label = selection.label;
        for (const MentionCandidate& candidate : candidates) {
            if (candidate.userId == selection.userId)
                label = candidate.insertLabel();
        }
        addOnce(mentions, selection.userId, label);
    }
    // Names shared by two candidates say nothing about which one was meant.
    QHash<QString, int> owners;
    for (const MentionCandidate& candidate : candidates) {
        const QStringList names = namesOf(candidate);
        for (const QString& name : QSet<QString>(names.begin(), names.end()))
            owners[name] += 1;
    }
    for (const MentionCandidate& candidate : candidates) {
        if (isMe(candidate.userId))
            continue;
        for (const QString& name : namesOf(candidate)) {
            if (owners.value(name) == 1 && lowered.contains(QLatin1Char('@') + name)) {
                addOnce(mentions, candidate.userId, candidate.insertLabel());
                break;
            }
        }
    }
    return mentions;
}

} // namespace korvane
