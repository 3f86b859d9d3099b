#include "database/packed_ids.h"

#include <algorithm>

namespace korvane {

void PackedIds::append(const QString& id)
{
    const QUuid uuid = packed(id);
    if (uuid.isNull())
        m_texts.insert(size(), id);
    m_uuids.push_back(uuid);
}

void PackedIds::squeeze()
{
    m_uuids.shrink_to_fit();
    m_texts.squeeze();
}

QString PackedIds::at(qsizetype index) const
{
    const QUuid& uuid = m_uuids.at(size_t(index));
    return uuid.isNull() ? m_texts.value(index) : uuid.toString(QUuid::WithoutBraces);
}

QStringList PackedIds::mid(qsizetype from, qsizetype count) const
{
    QStringList ids;
    const qsizetype end = std::min(size(), from + count);
    for (qsizetype index = from; index < end; ++index)
        ids.append(at(index));
    return ids;
}

QUuid PackedIds::packed(const QString& id)
{
    // Only a text the UUID gives back as it is: a braced or upper-case one, read back,
    // would differ from the stored id. Checked without making a text, as a pass over
    // every open task appends on the window's thread.
    if (id.size() != kTextLength)
        return {};
    for (const QChar c : id) {
        if (c >= u'A' && c <= u'F')
            return {};
    }
    return QUuid::fromString(id);
}

} // namespace korvane
