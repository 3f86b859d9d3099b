#pragma once

#include "database/tables/projects_table.h"

#include <QObject>
#include <QString>

#include <memory>
#include <optional>

namespace korvane {

class ProviderScope;

// The project a task editor shows in its top bar and uses for the event card: a
// listed project, or any project by id (an archived one included). Its name is
// "Входящие" for the inbox and while no project of that id is known (loading, failed,
// deleted).
class EditorProject : public QObject
{
    Q_OBJECT

public:
    EditorProject(ProviderScope& scope, QObject* parent = nullptr);

    // Watches the project of this id (the working copy's project).
    void follow(const std::optional<QString>& projectId);

    const std::optional<ProjectEntry>& project() const { return m_project; }
    QString name() const;
    bool isEvent() const { return m_project && m_project->isEvent; }

Q_SIGNALS:
    void changed();

private:
    void take();

    ProviderScope& m_scope;
    std::optional<QString> m_id;
    bool m_following = false;
    std::shared_ptr<void> m_listed;
    std::shared_ptr<void> m_source;
    std::optional<ProjectEntry> m_project;
};

} // namespace korvane
