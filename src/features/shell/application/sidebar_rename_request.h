#pragma once

#include <QObject>
#include <QString>

#include <optional>

namespace korvane {

// Asks the sidebar row of one project to start its inline rename.
class SidebarRenameRequest : public QObject
{
    Q_OBJECT

public:
    using QObject::QObject;

    const std::optional<QString>& projectId() const { return m_projectId; }
    void request(const QString& projectId);
    void consume();

Q_SIGNALS:
    void changed();

private:
    std::optional<QString> m_projectId;
};

} // namespace korvane
