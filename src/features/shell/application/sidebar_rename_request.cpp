/*
 * Keeps at most one pending project id and signals when it is set or cleared; consuming nothing
 * stays silent.
 */
#include "features/shell/application/sidebar_rename_request.h"

namespace korvane {

void SidebarRenameRequest::request(const QString& projectId)
{
    m_projectId = projectId;
    Q_EMIT changed();
}

void SidebarRenameRequest::consume()
{
    if (!m_projectId)
        return;
    m_projectId.reset();
    Q_EMIT changed();
}

} // namespace korvane
