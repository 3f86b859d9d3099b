#pragma once

#include "database/daos/mirrored_task.h"

#include <QHash>
#include <QString>

#include <unordered_set>

namespace korvane {

// The rows' hash and equality by the row's own id, so that a row found by id needs no
// second copy of the id beside it. The hash being `noexcept`, the set keeps no hash in
// each node either: a bucket searched hashes its rows' ids again, which 8 bytes a row
// (and a smaller block per row) are worth.
struct MirroredTaskIdHash
{
    using is_transparent = void;
    size_t operator()(const QString& id) const noexcept { return qHash(id); }
    size_t operator()(const MirroredTask& row) const noexcept { return qHash(row.id()); }
};

struct MirroredTaskSameId
{
    using is_transparent = void;
    bool operator()(const MirroredTask& a, const MirroredTask& b) const noexcept { return a.id() == b.id(); }
    bool operator()(const QString& id, const MirroredTask& row) const noexcept { return id == row.id(); }
    bool operator()(const MirroredTask& row, const QString& id) const noexcept { return row.id() == id; }
};

// Rows found by id, each in a node of its own: its place holds while others come and go.
using MirroredTaskSet = std::unordered_set<MirroredTask, MirroredTaskIdHash, MirroredTaskSameId>;

// A row held in the set, to change in place: its id, which places it, stays.
inline MirroredTask& heldRow(const MirroredTask& row)
{
    return const_cast<MirroredTask&>(row);
}

// Puts the task in the set: a row of the same id takes its fields where it stands.
inline const MirroredTask& putRow(MirroredTaskSet& rows, MirroredTask task)
{
    if (const auto known = rows.find(task.id()); known != rows.end()) {
        heldRow(*known) = std::move(task);
        return *known;
    }
    return *rows.insert(std::move(task)).first;
}

} // namespace korvane
