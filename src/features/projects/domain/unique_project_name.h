#pragma once

#include <QString>
#include <QStringList>

namespace korvane {

// A name for a new project that no project in `taken` bears: the trimmed wish (or
// "Новый проект" when blank), else it followed by " 2", " 3" … " 99", else by
// `fallbackNumber`. The wish is shortened so the numbered name stays within the
// project name limit. `sensitivity` says how names are compared.
QString uniqueProjectName(const QString& wanted, const QStringList& taken, Qt::CaseSensitivity sensitivity,
                          qint64 fallbackNumber);

} // namespace korvane
