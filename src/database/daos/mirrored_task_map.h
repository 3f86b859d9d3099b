#pragma once

#include "database/daos/dao_table_names.h"
#include "database/daos/mirrored_live_value.h"

#include <QHash>

#include <functional>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

namespace korvane {

// A watched map from task id to a value worked out from the task, for the tasks that
// have one, kept from the in-memory copy of the task rows: after a write only the
// tasks it touched are worked out again. It says `changed` only when an entry came,
// went or changed. Where only a little of every task is wanted (its reminder times)
// it holds that little instead of a copy of each task, as a list would.
template<typename V>
class MirroredTaskMap : public MirroredLiveValue<QHash<QString, V>>
{
public:
    // The task's value; none leaves the task out.
    using Pick = std::function<std::optional<V>(const MirroredTask&)>;

    MirroredTaskMap(std::shared_ptr<TaskRowMirror> mirror, Pick pick)
        : MirroredLiveValue<QHash<QString, V>>(QSet<QString>{dao_tables::kTasks}, std::move(mirror))
        , m_pick(std::move(pick))
    {
    }

protected:
    void run() override
    {
        // Without a query of its own it stays loading until the rows are in memory.
        if (this->waitForRows() || !this->catchUp())
            return;
        const bool fresh = this->m_generation < 0 || !this->value().hasData();
        const TaskRowMirror::Changes changes = this->m_mirror->changesSince(this->m_generation);
        if (fresh || changes.everything)
            rebuild();
        else if (!changes.taskIds.isEmpty())
            update(changes.taskIds);
    }

    // Never asked: the map has no query to answer with while the rows are read.
    void answerFirst(QHash<QString, V>) override {}

private:
    void rebuild()
    {
        // Picked first, then sized once for what it holds. Sized for every row, the
        // hash would keep room for them all where often only some have an entry (a
        // span takes room for 48 entries at once, however few fall in it); grown as
        // it goes, it would be hashed again at each doubling (three times the inserts).
        std::vector<std::pair<const MirroredTask*, V>> picked;
        for (const MirroredTask* row : this->m_mirror->ordered()) {
            if (std::optional<V> value = m_pick(*row))
                picked.emplace_back(row, std::move(*value));
        }
        QHash<QString, V> map;
        map.reserve(qsizetype(picked.size()));
        for (auto& [row, value] : picked)
            map.insert(row->id(), std::move(value));
        this->publish(std::move(map));
    }

    void update(const QSet<QString>& taskIds)
    {
        // Looked up without writing first: the map is shared with whoever took the
        // last value, and only a real change makes it a copy of its own.
        QHash<QString, V> map = this->takeValue().value();
        bool edited = false;
        for (const QString& id : taskIds) {
            const MirroredTask* task = this->m_mirror->find(id);
            std::optional<V> value = task ? m_pick(*task) : std::nullopt;
            const auto known = map.constFind(id);
            if (!value) {
                if (known != map.cend()) {
                    map.remove(id);
                    edited = true;
                }
                continue;
            }
            if (known != map.cend() && *known == *value)
                continue;
            map.insert(id, std::move(*value));
            edited = true;
        }
        this->setValue(AsyncValue<QHash<QString, V>>::data(std::move(map)));
        if (edited)
            Q_EMIT this->changed();
    }

    Pick m_pick;
};

} // namespace korvane
