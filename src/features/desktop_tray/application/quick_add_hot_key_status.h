#pragma once

#include <QObject>
#include <QString>

namespace korvane {

// Whether the system-wide quick-add key could be registered, for the settings to
// show when it could not (another program may own the combination).
class QuickAddHotKeyStatus : public QObject
{
    Q_OBJECT

public:
    static QuickAddHotKeyStatus& instance();

    // Empty while registered or not tried.
    QString problem() const { return m_problem; }
    void setProblem(const QString& problem);

Q_SIGNALS:
    void changed();

private:
    QString m_problem;
};

} // namespace korvane
