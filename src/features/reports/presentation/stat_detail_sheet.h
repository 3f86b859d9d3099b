#pragma once

#include "database/tables/tasks_table.h"

#include <QList>
#include <QString>

#include <functional>
#include <optional>

class QWidget;

namespace korvane {

class ModalRoute;
class ProviderScope;

struct StatTaskRowData
{
    TaskEntry task;
    QString meta;           // after the project name: when it was done, or its due date
    bool completed = false; // check and struck title; otherwise the priority flag
};

// The optional action for all listed tasks. `run` throws a UserFacingError (or any
// error) when it fails; the sheet then shows the message and offers the button again.
struct StatDetailAction
{
    QString label;
    std::function<void()> run;
};

// The tasks behind a number of the statistics: a dialog at 700 px and wider, else a
// bottom sheet. A row opens its task after closing the view.
ModalRoute* showStatDetailSheet(QWidget* context, ProviderScope& scope, const QString& title, const QString& description,
                                const QList<StatTaskRowData>& rows, const QString& emptyText,
                                const std::optional<StatDetailAction>& action = std::nullopt);

} // namespace korvane
