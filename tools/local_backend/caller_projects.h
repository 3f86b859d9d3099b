#pragma once

#include <QHash>
#include <QString>

namespace korvane {

class Connection;

// The caller's role in each project, read once before a write so that the write
// itself (a membership row it adds or changes) can never count as proof of rights.
class CallerProjects
{
public:
    CallerProjects(Connection& connection, const QString& userId);

    const QString& userId() const { return m_userId; }
    // "owner", "admin", "member", "viewer", or empty when not in the project.
    QString role(const QString& projectId) const { return m_roles.value(projectId); }
    bool canEdit(const QString& projectId) const;
    bool canManage(const QString& projectId) const;

    // Orders roles by the rights they carry: viewer < member < admin < owner; -1 for none.
    static int rank(const QString& role);

private:
    QString m_userId;
    QHash<QString, QString> m_roles;
};

} // namespace korvane
