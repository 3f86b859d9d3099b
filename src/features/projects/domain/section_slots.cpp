#include "features/projects/domain/section_slots.h"

namespace korvane {

void SectionSlots::add(const QString& sectionId)
{
    m_ids.append(sectionId);
    if (m_ids.size() <= kMaxWalked)
        return;
    if (m_hashed.isEmpty()) {
        for (qsizetype i = 0; i < m_ids.size(); ++i)
            m_hashed.insert(m_ids.at(i), int(i));
    } else {
        m_hashed.insert(sectionId, int(m_ids.size() - 1));
    }
}

int SectionSlots::indexOf(const QString& sectionId) const
{
    if (!m_hashed.isEmpty())
        return m_hashed.value(sectionId, -1);
    // From the end: a repeated id answers with its last place, as the hash does.
    for (qsizetype i = m_ids.size() - 1; i >= 0; --i) {
        if (m_ids.at(i) == sectionId)
            return int(i);
    }
    return -1;
}

} // namespace korvane
