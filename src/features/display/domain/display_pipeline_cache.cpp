#include "features/display/domain/display_pipeline_cache.h"

#include "features/display/domain/lower_case_units.h"

#include <algorithm>

namespace korvane {

namespace {

// Past this many titles for each one of the current run the cache starts again, so
// renamed and deleted tasks do not pile up.
constexpr qsizetype kKeptTitlesPerLiveTask = 3;
constexpr qsizetype kKeptTitlesAtLeast = 4096;

} // namespace

size_t DisplayPipelineCache::TextKeyHash::operator()(const TextKey& key) const noexcept
{
    // Addresses of heap blocks differ in their middle bits; mix them down.
    quint64 value = quint64(reinterpret_cast<quintptr>(key.data)) ^ (quint64(key.size) << 48);
    value ^= value >> 33;
    value *= 0xFF51AFD7ED558CCDull;
    value ^= value >> 33;
    return size_t(value);
}

void DisplayPipelineCache::forgetTitlesIfMostlyGone(qsizetype liveTasks)
{
    if (qsizetype(m_pinnedTitles.size()) <= std::max(kKeptTitlesAtLeast, kKeptTitlesPerLiveTask * liveTasks))
        return;
    m_recordOfTitle.clear();
    m_pinnedTitles.clear();
    m_recordOfLowered.clear();
    m_lowered.clear();
    m_rank.clear();
    m_order.clear();
}

quint32 DisplayPipelineCache::recordOf(const QString& title, std::vector<quint32>& fresh)
{
    std::u16string lowered;
    appendLowerCase(lowered, title);
    auto [found, added] = m_recordOfLowered.try_emplace(std::move(lowered), quint32(m_lowered.size()));
    if (added) {
        m_lowered.push_back(&found->first);
        m_rank.push_back(0);
        fresh.push_back(found->second);
    }
    m_pinnedTitles.push_back(title);
    m_recordOfTitle.emplace(TextKey{title.constData(), title.size()}, found->second);
    return found->second;
}

void DisplayPipelineCache::placeFresh(std::vector<quint32>& fresh)
{
    // std::u16string orders by UTF-16 code units, a beginning before its continuation.
    const auto byText = [this](quint32 a, quint32 b) { return *m_lowered[a] < *m_lowered[b]; };
    std::sort(fresh.begin(), fresh.end(), byText);
    std::vector<quint32> merged;
    merged.reserve(m_order.size() + fresh.size());
    std::merge(m_order.begin(), m_order.end(), fresh.begin(), fresh.end(), std::back_inserter(merged), byText);
    m_order.swap(merged);
    for (size_t rank = 0; rank < m_order.size(); ++rank)
        m_rank[m_order[rank]] = quint32(rank);
}

std::vector<quint32> DisplayPipelineCache::titleRanks(const QList<TaskEntry>& tasks, const std::vector<qsizetype>& positions)
{
    forgetTitlesIfMostlyGone(tasks.size());
    if (m_recordOfTitle.empty())
        m_recordOfTitle.reserve(size_t(tasks.size()) * 2);
    std::vector<quint32> records(positions.size());
    std::vector<quint32> fresh;
    for (size_t i = 0; i < positions.size(); ++i) {
        const QString& title = tasks.at(positions[i]).title;
        const auto known = m_recordOfTitle.find(TextKey{title.constData(), title.size()});
        records[i] = known != m_recordOfTitle.end() ? known->second : recordOf(title, fresh);
    }
    if (!fresh.empty())
        placeFresh(fresh);
    for (quint32& record : records)
        record = m_rank[record];
    return records;
}

void DisplayPipelineCache::useLabelNames(const TaskLabelNames& labelNames, qsizetype liveTasks)
{
    const bool tooMany = qsizetype(m_pinnedIds.size()) > std::max(kKeptTitlesAtLeast, kKeptTitlesPerLiveTask * liveTasks);
    if (m_labelNames.isSharedWith(labelNames) && !tooMany)
        return;
    m_labelNames = labelNames;
    m_labelIdOfName = FlatStringMap<quint32>(64);
    m_labelNameById.clear();
    m_labelSpanOfId.clear();
    m_labelIds.clear();
    m_pinnedIds.clear();
}

std::span<const quint32> DisplayPipelineCache::labelIdsOf(const TaskEntry& task)
{
    const TextKey key{task.id.constData(), task.id.size()};
    auto span = m_labelSpanOfId.find(key);
    if (span == m_labelSpanOfId.end()) {
        const quint32 first = quint32(m_labelIds.size());
        if (const auto names = m_labelNames.constFind(task.id); names != m_labelNames.cend()) {
            for (const QString& name : *names) {
                if (const quint32* known = m_labelIdOfName.find(name)) {
                    m_labelIds.push_back(*known);
                    continue;
                }
                const quint32 labelId = quint32(m_labelNameById.size());
                m_labelIdOfName.tryEmplace(name, labelId);
                m_labelNameById.push_back(&name);
                m_labelIds.push_back(labelId);
            }
        }
        m_pinnedIds.push_back(task.id);
        span = m_labelSpanOfId.emplace(key, std::pair(first, quint32(m_labelIds.size()) - first)).first;
    }
    return {m_labelIds.data() + span->second.first, span->second.second};
}

} // namespace korvane
