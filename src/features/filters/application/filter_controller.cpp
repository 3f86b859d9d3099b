/*
 * Passes each command on saved filters straight to the FilterDao, which the controller holds by
 * reference and does not own, so the DAO has to outlive it.
 */
#include "features/filters/application/filter_controller.h"

#include "database/daos/filter_dao.h"

namespace korvane {

QString FilterController::create(const QString& name, const QString& query) const
{
    return m_filters.createFilter(name, query);
}

void FilterController::rename(const QString& id, const QString& name) const
{
    m_filters.renameFilter(id, name);
}

void FilterController::remove(const QString& id) const
{
    m_filters.deleteFilter(id);
}

void FilterController::reorder(const QStringList& orderedIds) const
{
    m_filters.reorderFilters(orderedIds);
}

} // namespace korvane
