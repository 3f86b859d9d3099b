/*
 * Keeps the entry of the followed project up to date from two live sources: a watch on that id and
 * the list of projects. follow() swaps the watch, and a change in either source runs take(), which
 * picks the entry again and, once following, emits changed() if it differs.
 */
#include "features/tasks/presentation/editor_project.h"

#include "features/projects/application/project_providers.h"

namespace korvane {

EditorProject::EditorProject(ProviderScope& scope, QObject* parent)
    : QObject(parent)
    , m_scope(scope)
    , m_listed(scope.read(projectsProvider))
{
    connect(static_cast<LiveValueBase*>(m_listed.get()), &LiveValueBase::changed, this, &EditorProject::take);
}

void EditorProject::follow(const std::optional<QString>& projectId)
{
    // The flag lets the first call through even for the inbox, whose empty id equals the initial
    // m_id.
    if (m_following && projectId == m_id)
        return;
    m_following = true;
    m_id = projectId;
    // Cut off first, so a later change of the previous project cannot run take() for the new id.
    if (m_source)
        disconnect(static_cast<LiveValueBase*>(m_source.get()), nullptr, this, nullptr);
    m_source.reset();
    if (projectId) {
        const auto live = projectDetailProvider.watch(m_scope, *projectId);
        m_source = live;
        connect(live.get(), &LiveValueBase::changed, this, &EditorProject::take);
    }
    take();
}

void EditorProject::take()
{
    auto* live = static_cast<LiveValue<std::optional<ProjectEntry>>*>(m_source.get());
    auto* listed = static_cast<LiveValue<ProjectList>*>(m_listed.get());
    std::optional<ProjectEntry> project;
    if (live && live->value().hasData())
        project = live->value().value();
    // The list fills in while the watch has no data or holds no project.
    if (!project && m_id && listed->value().hasData()) {
        for (const ProjectEntry& entry : listed->value().value()) {
            if (entry.id == *m_id)
                project = entry;
        }
    }
    if (project == m_project && m_following)
        return;
    m_project = std::move(project);
    Q_EMIT changed();
}

QString EditorProject::name() const
{
    return m_project ? m_project->name : QStringLiteral("Входящие");
}

} // namespace korvane
