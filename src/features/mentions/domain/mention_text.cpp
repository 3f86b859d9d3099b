/*
 * Finds, inserts and resolves "@label" mentions in comment text, with no state kept between calls.
 * While somebody types, activeMentionQuery() yields the query that filterMentionSuggestions()
 * narrows the candidates with, and insertMentionInto() writes the chosen person into the text. For
 * a finished body, resolveMentions() turns the labels written there into user ids, and
 * splitMentionSpans() cuts the text for display. Labels are compared without regard to case and
 * tried longest first, so a full name wins over a first name it begins with.
 */
#include "features/mentions/domain/mention_text.h"

#include <QHash>
#include <QRegularExpression>
#include <QSet>

#include <algorithm>

namespace korvane {

namespace {

const QChar kAt = QLatin1Char('@');

bool isBlank(QChar c)
{
    return c.isSpace();
}

// An "@" counts only at the start of the text or after whitespace.
bool startsWord(const QString& text, qsizetype atIndex)
{
    return atIndex == 0 || isBlank(text.at(atIndex - 1));
}

bool isWordChar(QChar c)
{
    return c.isLetterOrNumber() || c == QLatin1Char('_');
}

// After a label the word must end: a letter, digit or "_" would make it another
// name, and so would "." or "-" joining more of the word (an e-mail's local part).
bool endsWord(const QString& text, qsizetype end)
{
    if (end >= text.size())
        return true;
    const QChar next = text.at(end);
    if (isWordChar(next))
        return false;
    // A "." or "-" ends the word only if no word character follows: after the label "anna",
    // "@anna." and "@anna. Hi" are whole mentions, while "@anna.k" is not.
    if ((next == QLatin1Char('.') || next == QLatin1Char('-')) && end + 1 < text.size())
        return !isWordChar(text.at(end + 1));
    return true;
}

void putMention(MentionMap& map, const QString& userId, const QString& label)
{
    // A user already in the map keeps their place and only gets the new label, so an id occurs at
    // most once however many labels lead to it.
    for (auto& entry : map) {
        if (entry.first == userId) {
            entry.second = label;
            return;
        }
    }
    map.append({userId, label});
}

QStringList labelsOf(const MentionCandidate& candidate)
{
    QStringList labels;
    const QString name = candidate.displayName ? candidate.displayName->trimmed().toLower() : QString();
    if (!name.isEmpty())
        labels.append(name);
    const QString address = candidate.email ? candidate.email->trimmed() : QString();
    // For an empty address section() gives an empty string, so a candidate without an e-mail adds
    // no label here.
    const QString local = address.section(kAt, 0, 0).trimmed().toLower();
    if (!local.isEmpty())
        labels.append(local);
    return labels;
}

// The labels the body names, lower-cased: at each "@" that starts a word, the
// longest label written there that ends a word. Its whole text is taken, so
// "@Анна Петрова" names "анна петрова" and not also "анна".
QSet<QString> writtenLabels(const QString& body, const QStringList& labels)
{
    QStringList longestFirst;
    for (const QString& label : labels) {
        const QString key = label.trimmed().toLower();
        if (!key.isEmpty() && !longestFirst.contains(key))
            longestFirst.append(key);
    }
    // The search below stops at the first label that fits, so this order is what makes that one
    // the longest.
    std::stable_sort(longestFirst.begin(), longestFirst.end(),
                     [](const QString& a, const QString& b) { return a.size() > b.size(); });
    QSet<QString> written;
    for (qsizetype at = body.indexOf(kAt); at >= 0; at = body.indexOf(kAt, at + 1)) {
        if (!startsWord(body, at))
            continue;
        for (const QString& label : std::as_const(longestFirst)) {
            const qsizetype end = at + 1 + label.size();
            // The length is checked before the text is compared. When a longer label fails at its
            // word end, shorter ones still get their turn: with "анна петрова" and "анна", the
            // text "@анна петровас" rejects the first and names the second.
            if (end <= body.size() && QStringView(body).mid(at + 1, label.size()).compare(label, Qt::CaseInsensitive) == 0
                && endsWord(body, end)) {
                written.insert(label);
                // The loop goes on from at + 1, which is now the first character behind the label,
                // so an "@" inside a matched label starts no mention. With "@" at 0 and a label of
                // 4 characters, end is 5, at becomes 4 and the search resumes at 5.
                at = end - 1;
                break;
            }
        }
    }
    return written;
}

} // namespace

std::optional<QString> activeMentionQuery(const QString& text, int cursor)
{
    // This also rejects the -1 that stands for no valid cursor, before left() would read a
    // negative length as the whole text.
    if (cursor < 0 || cursor > text.size())
        return std::nullopt;
    const QString before = text.left(cursor);
    const qsizetype at = before.lastIndexOf(kAt);
    if (at < 0 || !startsWord(before, at))
        return std::nullopt;
    // For "hi @an" with the cursor at 6, the "@" is at 3 and the query is "an". With the cursor
    // right behind the "@" the query is empty but present, which filterMentionSuggestions()
    // answers with the first candidates unfiltered.
    const QString query = before.mid(at + 1);
    static const QRegularExpression whitespace(QStringLiteral("\\s"));
    if (query.contains(whitespace))
        return std::nullopt;
    return query;
}

QList<MentionCandidate> filterMentionSuggestions(const QList<MentionCandidate>& candidates,
                                                 const std::optional<QString>& query)
{
    QList<MentionCandidate> result;
    if (!query)
        return result;
    const QString needle = query->toLower();
    for (const MentionCandidate& candidate : candidates) {
        const bool passes = needle.isEmpty() || candidate.displayName.value_or(QString()).toLower().contains(needle)
                            || candidate.email.value_or(QString()).toLower().contains(needle);
        if (!passes)
            continue;
        result.append(candidate);
        // The scan ends at the limit, so with more matches than that, the order of the candidates
        // decides who is offered.
        if (result.size() == kMaxMentionSuggestions)
            break;
    }
    return result;
}

std::optional<MentionEditValue> insertMentionInto(const MentionEditValue& value, const MentionCandidate& candidate)
{
    if (value.cursor < 0 || value.cursor > value.text.size())
        return std::nullopt;
    // Takes the nearest "@" before the cursor without looking at what lies between, so callers
    // should first know from activeMentionQuery() that a query is open there.
    const qsizetype at = value.text.left(value.cursor).lastIndexOf(kAt);
    if (at < 0)
        return std::nullopt;
    const QString mention = kAt + candidate.insertLabel() + QLatin1Char(' ');
    MentionEditValue result;
    result.text = value.text.left(at) + mention + value.text.mid(value.cursor);
    // With "hi @an", the cursor at 6 and the label "Anna", at is 3 and the mention "@Anna " has 6
    // characters: the text becomes "hi @Anna " and the cursor 9.
    result.cursor = int(at + mention.size());
    return result;
}

QList<MentionCandidate> dedupeCandidates(const QList<MentionCandidate>& candidates, const std::optional<QString>& selfId)
{
    QList<MentionCandidate> result;
    QSet<QString> seen;
    for (const MentionCandidate& candidate : candidates) {
        if (candidate.userId.isEmpty() || (selfId && candidate.userId == *selfId) || seen.contains(candidate.userId))
            continue;
        seen.insert(candidate.userId);
        result.append(candidate);
    }
    return result;
}

bool isAmbiguousLabel(const MentionCandidate& candidate, const QList<MentionCandidate>& candidates)
{
    const QString label = candidate.insertLabel().toLower();
    int count = 0;
    for (const MentionCandidate& other : candidates) {
        // The first match is taken to be the candidate itself, which is expected in the list; only
        // a second holder makes the label ambiguous.
        if (other.insertLabel().toLower() == label && ++count > 1)
            return true;
    }
    return false;
}

bool containsMention(const QString& body, const QString& label)
{
    if (label.isEmpty())
        return false;
    const QString needle = kAt + label;
    // A hit inside a longer word does not settle the answer, so the search moves on by one
    // character and may still find a whole mention later.
    for (qsizetype at = body.indexOf(needle, 0, Qt::CaseInsensitive); at >= 0;
         at = body.indexOf(needle, at + 1, Qt::CaseInsensitive)) {
        if (startsWord(body, at) && endsWord(body, at + needle.size()))
            return true;
    }
    return false;
}

MentionMap resolveMentions(const QString& body, const QList<MentionCandidate>& candidates,
                           const QList<MentionSelection>& selections, const std::optional<QString>& selfId)
{
    MentionMap result;
    if (!body.contains(kAt))
        return result;
    const auto isSelf = [&selfId](const QString& userId) { return selfId && userId == *selfId; };

    QHash<QString, MentionCandidate> byId;
    QStringList allLabels;
    for (const MentionCandidate& candidate : candidates) {
        byId.insert(candidate.userId, candidate);
        allLabels << candidate.insertLabel() << labelsOf(candidate);
    }
    for (const MentionSelection& selection : selections)
        allLabels << selection.label;
    // Every name counts for what a mention covers, the signed-in user's too, so a
    // shorter name inside a longer one never names a second person.
    const QSet<QString> written = writtenLabels(body, allLabels);
    const auto isWritten = [&written](const QString& label) { return written.contains(label.trimmed().toLower()); };

    // Picks come first because they carry an id, which settles who is meant even when several
    // people share the label. A pick whose label was since deleted from the body is skipped.
    for (const MentionSelection& selection : selections) {
        if (isSelf(selection.userId) || selection.label.isEmpty() || !isWritten(selection.label))
            continue;
        const auto known = byId.constFind(selection.userId);
        // The text is matched by the label inserted at the time, but the map gets the person's
        // present label if they are still a candidate.
        putMention(result, selection.userId, known != byId.cend() ? known->insertLabel() : selection.label);
    }

    // A typed label resolves only when exactly one entry holds it; a person whose
    // name equals their e-mail's local part holds it twice and needs a pick.
    QStringList labelOrder;
    // The index groups candidates by label, and labelOrder keeps the order in which labels were
    // found, since iterating a QHash has no defined order. The signed-in user is left out, so a
    // name shared only with them still resolves to the other person.
    QHash<QString, QList<MentionCandidate>> index;
    for (const MentionCandidate& candidate : candidates) {
        if (isSelf(candidate.userId))
            continue;
        for (const QString& label : labelsOf(candidate)) {
            if (!index.contains(label))
                labelOrder.append(label);
            index[label].append(candidate);
        }
    }
    for (const QString& label : labelOrder) {
        const QList<MentionCandidate>& holders = index.value(label);
        // Two candidates called "Анна" give "анна" two holders, so a typed "@Анна" adds neither of
        // them; only the picks handled above can.
        if (holders.size() == 1 && isWritten(label))
            putMention(result, holders.first().userId, holders.first().insertLabel());
    }
    return result;
}

QList<MentionSpan> splitMentionSpans(const QString& text, const QStringList& labels)
{
    QStringList prepared;
    for (const QString& label : labels) {
        const QString trimmed = label.trimmed();
        if (!trimmed.isEmpty() && !prepared.contains(trimmed))
            prepared.append(trimmed);
    }
    // find_if below takes the first fit, so "Анна Петрова" has to be tried before "Анна".
    std::stable_sort(prepared.begin(), prepared.end(),
                     [](const QString& a, const QString& b) { return a.size() > b.size(); });
    if (prepared.isEmpty() || !text.contains(kAt))
        return {MentionSpan{text, false}};

    QList<MentionSpan> spans;
    QString plain;
    qsizetype i = 0;
    while (i < text.size()) {
        if (text.at(i) == kAt && startsWord(text, i)) {
            const auto match = std::find_if(prepared.cbegin(), prepared.cend(), [&](const QString& label) {
                return i + 1 + label.size() <= text.size()
                       && text.mid(i + 1, label.size()).compare(label, Qt::CaseInsensitive) == 0;
            });
            if (match != prepared.cend()) {
                // The plain text gathered so far goes out before the mention, which keeps the
                // pieces in order; joined together they give back the text exactly.
                if (!plain.isEmpty())
                    spans.append({plain, false});
                plain.clear();
                // The piece is cut from the text and not from the label, so it keeps the case the
                // writer used.
                spans.append({text.mid(i, match->size() + 1), true});
                i += match->size() + 1;
                continue;
            }
        }
        plain.append(text.at(i));
        ++i;
    }
    if (!plain.isEmpty())
        spans.append({plain, false});
    return spans;
}

} // namespace korvane
