#pragma once

#include <QHash>
#include <QString>
#include <QStringList>
#include <QUuid>

#include <vector>

namespace korvane {

// A long list of ids held for a while (a pass over every open task lasts minutes):
// each id that is a UUID in the lower-case text newUuid() makes is kept as its 16
// bytes, where its text took a 112-byte block and a 24-byte reference; any other id
// is kept as its text. at() gives back the very text that was appended.
class PackedIds
{
public:
    void reserve(qsizetype count) { m_uuids.reserve(size_t(count)); }
    void append(const QString& id);
    // Lets go of the room kept for more ids, once all are in.
    void squeeze();

    qsizetype size() const { return qsizetype(m_uuids.size()); }
    bool isEmpty() const { return m_uuids.empty(); }
    QString at(qsizetype index) const;
    // Up to `count` ids from `from` on.
    QStringList mid(qsizetype from, qsizetype count) const;
    QStringList toList() const { return mid(0, size()); }

private:
    static constexpr qsizetype kTextLength = 36;

    // The UUID the id is the text of, or a null one when it is not one in that form.
    static QUuid packed(const QString& id);

    // A null UUID stands for an id kept in `m_texts` at the same place.
    std::vector<QUuid> m_uuids;
    QHash<qsizetype, QString> m_texts;
};

} // namespace korvane
