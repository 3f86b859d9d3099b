/*
 * Keeps visited locations in one list, newest last, and those stepped back from in a second. Going
 * back or forward moves one entry between the ends of the two lists, and the visited list keeps at
 * least one entry throughout.
 */
#include "features/navigation/application/mobile_nav_history.h"

namespace korvane {

MobileNavHistory::MobileNavHistory(QObject* parent)
    : QObject(parent)
    , m_entries{QStringLiteral("/today")}
{
}

void MobileNavHistory::push(const QString& location)
{
    // Returning before the clear matters: pushing the location popPrevious has just returned
    // leaves the forward list intact.
    if (location.isEmpty() || (!m_entries.isEmpty() && m_entries.last() == location))
        return;
    m_forward.clear();
    m_entries.append(location);
    while (m_entries.size() > kMaxEntries)
        m_entries.removeFirst();
    Q_EMIT changed();
}

std::optional<QString> MobileNavHistory::popPrevious()
{
    if (m_entries.size() <= 1)
        return std::nullopt;
    m_forward.append(m_entries.takeLast());
    Q_EMIT changed();
    return m_entries.last();
}

std::optional<QString> MobileNavHistory::takeForward()
{
    if (m_forward.isEmpty())
        return std::nullopt;
    // Going forward may exceed the cap for a moment; the next push trims it.
    m_entries.append(m_forward.takeLast());
    Q_EMIT changed();
    return m_entries.last();
}

void MobileNavHistory::resetTo()
{
    m_forward.clear();
    m_entries = {QStringLiteral("/today")};
    Q_EMIT changed();
}

} // namespace korvane
