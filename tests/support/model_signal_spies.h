/*
 * Attaches one spy to each kind of change signal of a model, so a test can check counts and
 * arguments separately. The spies record from construction on, so rows set up beforehand do not
 * count.
 */
#pragma once

#include <QAbstractItemModel>
#include <QSignalSpy>

namespace korvane::test {

// What a list's model announced while one write went on, signal by signal.
struct ModelSignalSpies
{
    explicit ModelSignalSpies(QAbstractItemModel& model)
        : changed(&model, &QAbstractItemModel::dataChanged)
        , inserted(&model, &QAbstractItemModel::rowsInserted)
        , removed(&model, &QAbstractItemModel::rowsRemoved)
        , moved(&model, &QAbstractItemModel::rowsMoved)
        , reset(&model, &QAbstractItemModel::modelReset)
        , layout(&model, &QAbstractItemModel::layoutChanged)
    {
    }

    // Counts signals, not rows: five rows inserted in one go add 1.
    int rowOperations() const { return int(changed.size() + inserted.size() + removed.size() + moved.size()); }
    // Removals are not part of this sum, while resets and layout changes are.
    int structural() const { return int(inserted.size() + moved.size() + reset.size() + layout.size()); }

    QSignalSpy changed;
    QSignalSpy inserted;
    QSignalSpy removed;
    QSignalSpy moved;
    QSignalSpy reset;
    QSignalSpy layout;
};

} // namespace korvane::test
