/*
 * Collects the members of one activity entry in order and encodes them as JSON, whole or fitted to
 * a length. The add methods tag each member with a kind, and encode uses that kind to decide what
 * may be cut or dropped. fittedTo first finds list counts that fit with empty texts, then searches
 * for the longest text cap that still fits.
 */
#include "features/activity/domain/activity_payload.h"

#include <QJsonArray>

#include <algorithm>

namespace korvane {

namespace {

// Has to be tested before shortenActivityText is called, which would turn a non-empty text into an
// empty one for -1.
constexpr int kUncut = -1;
const QString kEllipsis = QStringLiteral("…");

QJsonArray textArray(const QStringList& texts, qsizetype count, int cap)
{
    QJsonArray array;
    for (qsizetype i = 0; i < count && i < texts.size(); ++i)
        array.append(cap == kUncut ? texts.at(i) : shortenActivityText(texts.at(i), cap));
    return array;
}

} // namespace

// The "…" counts towards the cap: "abcdef" with cap 5 gives "abcd…", and cap 1 gives only "…". If
// the cut would fall inside a surrogate pair, the whole pair goes and the result is one unit
// shorter.
QString shortenActivityText(const QString& text, int cap)
{
    if (text.size() <= cap)
        return text;
    if (cap <= 0)
        return QString();
    qsizetype kept = cap - 1;
    if (kept > 0 && text.at(kept - 1).isHighSurrogate())
        --kept;
    return text.left(kept) + kEllipsis;
}

// A key added again replaces the earlier member, kind included, at its old position, so keys stay
// unique and the writing order holds.
ActivityPayload& ActivityPayload::add(Member member)
{
    for (Member& existing : m_members) {
        if (existing.key == member.key) {
            existing = std::move(member);
            return *this;
        }
    }
    m_members.append(std::move(member));
    return *this;
}

ActivityPayload& ActivityPayload::addValue(const QString& key, const QJsonValue& value)
{
    return add({key, Kind::Value, value, {}});
}

ActivityPayload& ActivityPayload::addText(const QString& key, const QString& text)
{
    return add({key, Kind::Text, QJsonValue(text), {}});
}

ActivityPayload& ActivityPayload::addTextList(const QString& key, const QStringList& texts)
{
    return add({key, Kind::TextList, QJsonValue(), texts});
}

ActivityPayload& ActivityPayload::addIdList(const QString& key, const QStringList& ids)
{
    return add({key, Kind::IdList, QJsonValue(), ids});
}

// `keep` runs parallel to m_members and needs an entry for every member, with 0 standing for those
// that are not lists.
OrderedJsonObject ActivityPayload::encode(int textCap, const QList<qsizetype>& keep) const
{
    OrderedJsonObject object;
    for (qsizetype i = 0; i < m_members.size(); ++i) {
        const Member& member = m_members.at(i);
        switch (member.kind) {
        case Kind::Value:
            object.insert(member.key, member.value);
            break;
        case Kind::Text: {
            const QString text = member.value.toString();
            object.insert(member.key, textCap == kUncut ? text : shortenActivityText(text, textCap));
            break;
        }
        case Kind::TextList:
            object.insert(member.key, textArray(member.items, keep.at(i), textCap));
            break;
        case Kind::IdList:
            object.insert(member.key, textArray(member.items, keep.at(i), kUncut));
            break;
        }
    }
    return object;
}

OrderedJsonObject ActivityPayload::toJson() const
{
    QList<qsizetype> keep;
    for (const Member& member : m_members)
        keep << member.items.size();
    return encode(kUncut, keep);
}

// Ids and fixed values are left out because no cap ever shortens them.
int ActivityPayload::longestText() const
{
    qsizetype longest = 0;
    for (const Member& member : m_members) {
        if (member.kind == Kind::Text)
            longest = std::max(longest, member.value.toString().size());
        if (member.kind == Kind::TextList) {
            for (const QString& text : member.items)
                longest = std::max(longest, text.size());
        }
    }
    return int(longest);
}

// Goes from the back, so the last list is emptied before an earlier one loses anything. Only the
// counts in `keep` change; the members stay untouched.
bool ActivityPayload::dropOneListMember(QList<qsizetype>& keep) const
{
    for (qsizetype i = m_members.size() - 1; i >= 0; --i) {
        const Kind kind = m_members.at(i).kind;
        if ((kind == Kind::TextList || kind == Kind::IdList) && keep.at(i) > 0) {
            --keep[i];
            return true;
        }
    }
    return false;
}

OrderedJsonObject ActivityPayload::fittedTo(int maxLength) const
{
    const OrderedJsonObject whole = toJson();
    if (whole.toJson().size() <= maxLength)
        return whole;

    QList<qsizetype> keep;
    for (const Member& member : m_members)
        keep << member.items.size();
    const auto fits = [&](int cap) { return encode(cap, keep).toJson().size() <= maxLength; };

    // Each round gives up one list member; `fits` sees it because it captures `keep` by reference.
    // Texts already emptied still cost their quotes and comma in the array, so dropping them saves
    // room.
    while (!fits(0)) {
        if (!dropOneListMember(keep))
            return encode(0, keep); // only fixed values left; the column rule decides
    }
    // The longest cap that fits: the encoded length grows with the cap.
    int fitting = 0;
    // A cap equal to the longest text cuts nothing, so one more is a sufficient upper bound. With
    // a longest text of 10 the search runs between 0 and 11 and tries 5 first; `fitting` is a cap
    // known to fit throughout.
    int tooLong = longestText() + 1;
    while (tooLong - fitting > 1) {
        const int middle = fitting + (tooLong - fitting) / 2;
        if (fits(middle))
            fitting = middle;
        else
            tooLong = middle;
    }
    return encode(fitting, keep);
}

} // namespace korvane
