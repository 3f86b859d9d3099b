#pragma once

#include <QDateTime>
#include <QString>

#include <functional>
#include <optional>

class QWidget;

namespace korvane {

class ModalRoute;
class ProviderScope;

// The answer of the date sheet: a day (at local midnight, or at the chosen time),
// or none for "Без срока".
struct RescheduleResult
{
    std::optional<QDateTime> date;
    bool operator==(const RescheduleResult&) const = default;
};

struct RescheduleSheetOptions
{
    std::optional<QDateTime> initialDate;
    bool allowTime = true;
    QString title = QStringLiteral("Дата");
};

// The one date chooser of the task views: presets, a month calendar that marks days
// with due tasks, an optional time and "Сохранить". `onResult` gets the result, or
// nothing when the sheet is dismissed (callers then change nothing).
ModalRoute* showRescheduleSheet(QWidget* context, ProviderScope& scope, const RescheduleSheetOptions& options,
                                std::function<void(std::optional<RescheduleResult>)> onResult);

} // namespace korvane
