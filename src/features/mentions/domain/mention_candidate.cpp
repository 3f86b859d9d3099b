/*
 * Turns a person's optional name and e-mail plus their id into the strings that stand for them,
 * treating a field of nothing but whitespace as absent.
 */
#include "features/mentions/domain/mention_candidate.h"

namespace korvane {

namespace {

QString trimmed(const std::optional<QString>& text)
{
    return text ? text->trimmed() : QString();
}

} // namespace

QString MentionCandidate::insertLabel() const
{
    const QString name = trimmed(displayName);
    if (!name.isEmpty())
        return name;
    const QString address = trimmed(email);
    if (!address.isEmpty())
        return address.section(QLatin1Char('@'), 0, 0);
    return userId;
}

QString MentionCandidate::disambiguator() const
{
    const QString address = trimmed(email);
    if (!address.isEmpty())
        return address;
    // An id of up to 8 characters is shown whole; "abcdef123456" has 12 and becomes "…123456".
    if (userId.size() <= 8)
        return userId;
    return QStringLiteral("…") + userId.right(6);
}

} // namespace korvane
