/*
 * Keeps one vector of row pointers per project id, sorted by rowComesBefore. Single rows are
 * placed and found by binary search, and batches are merged in, so both rely on the groups being
 * in order already. A row without a project belongs to no group. Removing a project's last row
 * removes its group too, so the hash does not fill up with empty vectors.
 */
#include "database/daos/project_task_rows.h"

#include <QSet>

#include <algorithm>

namespace korvane {

const ProjectTaskRows::Rows& ProjectTaskRows::of(const QString& projectId) const
{
    // Static, so the reference handed back for an unknown project stays valid after the call.
    static const Rows none;
    const auto group = m_groups.constFind(projectId);
    return group == m_groups.cend() ? none : *group;
}

void ProjectTaskRows::clear()
{
    m_groups.clear();
}

void ProjectTaskRows::rebuild(const Rows& ordered)
{
    m_groups.clear();
    for (const MirroredTask* row : ordered) {
        if (const std::optional<QString>& project = row->projectId())
            m_groups[*project].push_back(row);
    }
    for (Rows& group : m_groups)
        group.shrink_to_fit();
}

void ProjectTaskRows::insert(const MirroredTask* row)
{
    const std::optional<QString>& project = row->projectId();
    if (!project)
        return;
    Rows& group = m_groups[*project];
    // A row equal in order to ones already there goes in front of them.
    group.insert(std::lower_bound(group.begin(), group.end(), row, rowComesBefore), row);
}

void ProjectTaskRows::erase(const MirroredTask* row)
{
    const std::optional<QString>& project = row->projectId();
    if (!project)
        return;
    const auto group = m_groups.find(*project);
    if (group == m_groups.end())
        return;
    // Rows of equal order (a second row of one id) stand together: the one given goes.
    const auto [first, last] = std::equal_range(group->begin(), group->end(), row, rowComesBefore);
    if (const auto at = std::find(first, last, row); at != last)
        group->erase(at);
    if (group->empty())
        m_groups.erase(group);
}

void ProjectTaskRows::replaceMany(const std::unordered_set<const MirroredTask*>& leaving, const Rows& arriving)
{
    QSet<QString> touched;
    for (const MirroredTask* row : leaving) {
        if (const std::optional<QString>& project = row->projectId())
            touched.insert(*project);
    }
    QHash<QString, Rows> arrivingByProject;
    for (const MirroredTask* row : arriving) {
        if (const std::optional<QString>& project = row->projectId())
            arrivingByProject[*project].push_back(row);
    }
    for (const QString& project : std::as_const(touched)) {
        const auto group = m_groups.find(project);
        if (group != m_groups.end())
            std::erase_if(*group, [&leaving](const MirroredTask* row) { return leaving.contains(row); });
    }
    for (auto [project, rows] : arrivingByProject.asKeyValueRange()) {
        std::sort(rows.begin(), rows.end(), rowComesBefore);
        Rows& group = m_groups[project];
        // Appending first and merging after avoids sorting the whole group again. With a group [a,
        // d] and sorted arrivals [b, c], the insert gives [a, d, b, c] with middle at b, and the
        // merge gives [a, b, c, d].
        const auto middle = group.insert(group.end(), rows.begin(), rows.end());
        std::inplace_merge(group.begin(), middle, group.end(), rowComesBefore);
    }
    // Emptied groups go last, once the arrivals are in: a project whose rows were all replaced
    // keeps its group.
    for (const QString& project : std::as_const(touched)) {
        if (const auto group = m_groups.find(project); group != m_groups.end() && group->empty())
            m_groups.erase(group);
    }
}

} // namespace korvane
