#pragma once

#include "shared/providers/provider_scope.h"

#include <QDate>
#include <QObject>

#include <memory>
#include <optional>

namespace korvane {

// The day selected on the upcoming screen, or none while it is not shown. The narrow
// window's add button presets quick add with it.
class UpcomingSelectedDay : public QObject
{
    Q_OBJECT

public:
    using QObject::QObject;

    std::optional<QDate> day() const { return m_day; }
    void setDay(const std::optional<QDate>& day);

Q_SIGNALS:
    void changed();

private:
    std::optional<QDate> m_day;
};

extern const Provider<std::shared_ptr<UpcomingSelectedDay>> upcomingSelectedDayProvider;

} // namespace korvane
