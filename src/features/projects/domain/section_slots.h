#pragma once

#include <QHash>
#include <QList>
#include <QString>

namespace korvane {

// The place of each section id in a list of sections, asked once per task. A project
// has a handful of sections, and comparing a few ids (the same length, unequal from
// their first characters) is several times cheaper than hashing one, so short lists
// are walked and only long ones hashed.
class SectionSlots
{
public:
    void add(const QString& sectionId);
    // -1 when the id is not among them.
    int indexOf(const QString& sectionId) const;
    qsizetype size() const { return m_ids.size(); }

private:
    static constexpr qsizetype kMaxWalked = 24;

    QList<QString> m_ids;
    QHash<QString, int> m_hashed; // filled once there are more than kMaxWalked ids
};

} // namespace korvane
