#pragma once

#include <QObject>
#include <QString>

namespace korvane {

// Something the desktop cannot do, said in a sentence for the settings to show, or
// empty while all is well (or not yet tried).
class ProblemStatus : public QObject
{
    Q_OBJECT

public:
    const QString& problem() const { return m_problem; }
    void setProblem(const QString& problem);

Q_SIGNALS:
    void changed();

private:
    QString m_problem;
};

} // namespace korvane
