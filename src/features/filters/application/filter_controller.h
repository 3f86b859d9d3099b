#pragma once

#include <QString>
#include <QStringList>

namespace korvane {

class FilterDao;

// The commands on saved filters. The store trims, refuses blanks ("Введите название
// фильтра", "Запрос фильтра пуст") and keeps the order.
class FilterController
{
public:
    explicit FilterController(FilterDao& filters)
        : m_filters(filters)
    {
    }

    QString create(const QString& name, const QString& query) const;
    void rename(const QString& id, const QString& name) const;
    void remove(const QString& id) const;
    void reorder(const QStringList& orderedIds) const;

private:
    FilterDao& m_filters;
};

} // namespace korvane
