#pragma once

#include "shared/util/ordered_json_object.h"

#include <QJsonValue>
#include <QList>
#include <QString>
#include <QStringList>

namespace korvane {

// The payload of one activity entry, members in writing order. Texts the user wrote
// (titles, previews) are marked, so that a payload over the column's limit can be
// brought within it by shortening them instead of refusing the user's action.
class ActivityPayload
{
public:
    // A value written as it is (ids, keys, counts, dates, null).
    ActivityPayload& addValue(const QString& key, const QJsonValue& value);
    // User text; may be shortened (ending in "…").
    ActivityPayload& addText(const QString& key, const QString& text);
    // User texts; each may be shortened and, as a last resort, trailing ones dropped.
    ActivityPayload& addTextList(const QString& key, const QStringList& texts);
    // Ids written whole; as a last resort, trailing ones dropped.
    ActivityPayload& addIdList(const QString& key, const QStringList& ids);

    // The payload with nothing shortened.
    OrderedJsonObject toJson() const;
    // The payload whose JSON text is at most `maxLength` characters (UTF-16 code
    // units): the user texts are cut to the longest common length that fits; only
    // when even empty texts do not fit are trailing list members dropped.
    OrderedJsonObject fittedTo(int maxLength) const;

    bool operator==(const ActivityPayload&) const = default;

private:
    enum class Kind { Value, Text, TextList, IdList };
    struct Member
    {
        QString key;
        Kind kind = Kind::Value;
        QJsonValue value;
        QStringList items;
        bool operator==(const Member&) const = default;
    };

    ActivityPayload& add(Member member);
    // With every user text cut to `textCap` (-1: uncut) and list i keeping keep[i] members.
    OrderedJsonObject encode(int textCap, const QList<qsizetype>& keep) const;
    int longestText() const;
    bool dropOneListMember(QList<qsizetype>& keep) const;

    QList<Member> m_members;
};

// `text` cut to at most `cap` characters: its start and "…" (an empty text for a cap
// of 0). A surrogate pair is never split.
QString shortenActivityText(const QString& text, int cap);

} // namespace korvane
