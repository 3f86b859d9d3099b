#include "features/display/domain/display_pipeline_cache.h"

#include "features/display/domain/padded_text_sort.h"
#include "features/display/domain/padded_units.h"

#include <algorithm>
#include <cstring>

namespace korvane {

namespace {

// Past this many texts for each task of the current run the cache starts again, so
// renamed, deleted and re-read tasks do not pile up.
constexpr qsizetype kKeptTextsPerLiveTask = 3;
constexpr qsizetype kKeptTextsAtLeast = 4096;

bool tooManyTexts(size_t known, qsizetype liveTasks)
{
    return qsizetype(known) > std::max(kKeptTextsAtLeast, kKeptTextsPerLiveTask * liveTasks);
}

size_t hashOfUnits(const char16_t* units, size_t count)
{
    quint64 hash = count * 0x9E3779B97F4A7C15ull;
    for (size_t i = 0; i < count; i += 4) {
        hash = (hash ^ fourUnits(units + i)) * 0x9E3779B97F4A7C15ull;
        hash ^= hash >> 32;
    }
    return size_t(hash);
}

} // namespace

DisplayPipelineCache DisplayPipelineCache::shared()
{
    DisplayPipelineCache cache;
    cache.m_shared = true;
    return cache;
}

void DisplayPipelineCache::noteRun(qsizetype tasks)
{
    m_longestRun = std::max(m_longestRun, tasks);
}

qsizetype DisplayPipelineCache::liveTasksOf(qsizetype runTasks) const
{
    return m_shared ? std::max(m_longestRun, runTasks) : runTasks;
}

void DisplayPipelineCache::forgetTitlesIfMostlyGone(qsizetype liveTasks)
{
    if (!tooManyTexts(m_recordOfTitle.size(), liveTasks))
        return;
    m_recordOfTitle.clear();
    m_lowered.clear();
    m_records.clear();
    m_recordSlots.clear();
    m_rank.clear();
    m_order.clear();
}

// Makes the table of distinct texts at most half full with `records` records, placing
// the known ones again.
void DisplayPipelineCache::growRecordSlots(size_t records)
{
    size_t capacity = std::max<size_t>(1024, m_recordSlots.size());
    while (records * 2 > capacity)
        capacity *= 2;
    if (capacity == m_recordSlots.size())
        return;
    m_recordSlots.assign(capacity, 0);
    const size_t mask = capacity - 1;
    for (quint32 record = 0; record < m_records.size(); ++record) {
        const Lowered& known = m_records[record];
        size_t at = hashOfUnits(m_lowered.data() + known.offset, known.padded) & mask;
        while (m_recordSlots[at] != 0)
            at = (at + 1) & mask;
        m_recordSlots[at] = record + 1;
    }
}

// The record of a title's lower-cased text, made when the text is new.
quint32 DisplayPipelineCache::recordOf(const QString& title, std::vector<quint32>& fresh)
{
    const PaddedText text = appendPaddedLowerCase(m_lowered, title, 0);
    const size_t offset = text.offset;
    const size_t length = text.length;
    const size_t padded = text.padded;
    if ((m_records.size() + 1) * 2 > m_recordSlots.size())
        growRecordSlots(m_records.size() + 1);
    const size_t mask = m_recordSlots.size() - 1;
    const char16_t* units = m_lowered.data() + offset;
    size_t at = hashOfUnits(units, padded) & mask;
    quint32 record = 0;
    for (; m_recordSlots[at] != 0; at = (at + 1) & mask) {
        const Lowered& known = m_records[m_recordSlots[at] - 1];
        if (known.length == length
            && std::memcmp(m_lowered.data() + known.offset, units, padded * sizeof(char16_t)) == 0)
            break;
    }
    if (m_recordSlots[at] != 0) {
        record = m_recordSlots[at] - 1;
        m_lowered.resize(offset); // a text known already under another address
    } else {
        record = quint32(m_records.size());
        m_records.push_back({quint32(offset), quint32(length), quint32(padded)});
        m_rank.push_back(0);
        m_recordSlots[at] = record + 1;
        fresh.push_back(record);
    }
    return record;
}

// By UTF-16 code units, four at a time. Past its end a text reads as zeros: when two
// agree up to the shorter one's padding, the shorter is a beginning of the other.
bool DisplayPipelineCache::lowerBefore(quint32 a, quint32 b, quint32 from) const
{
    const Lowered& left = m_records[a];
    const Lowered& right = m_records[b];
    const char16_t* all = m_lowered.data();
    if (const int order =
            comparePaddedUnits(all + left.offset, all + right.offset, std::min(left.padded, right.padded), from))
        return order < 0;
    return left.length < right.length;
}

// The distinct texts never tie: one that equals another up to its padding is shorter.
void DisplayPipelineCache::sortFresh(std::vector<quint32>& fresh) const
{
    std::vector<PaddedText> texts(fresh.size());
    for (size_t i = 0; i < fresh.size(); ++i) {
        const Lowered& text = m_records[fresh[i]];
        texts[i] = {text.offset, text.padded, text.length, fresh[i]};
    }
    sortPaddedTexts(texts, m_lowered.data());
    for (size_t i = 0; i < fresh.size(); ++i)
        fresh[i] = texts[i].tag;
}

void DisplayPipelineCache::placeFresh(std::vector<quint32>& fresh)
{
    sortFresh(fresh);
    const auto before = [this](quint32 a, quint32 b) { return lowerBefore(a, b); };
    std::vector<quint32> merged;
    merged.reserve(m_order.size() + fresh.size());
    std::merge(m_order.begin(), m_order.end(), fresh.begin(), fresh.end(), std::back_inserter(merged), before);
    m_order.swap(merged);
    for (size_t rank = 0; rank < m_order.size(); ++rank)
        m_rank[m_order[rank]] = quint32(rank);
}

std::vector<quint32> DisplayPipelineCache::titleRanks(const QList<TaskEntry>& tasks, const std::vector<qsizetype>& positions)
{
    forgetTitlesIfMostlyGone(liveTasksOf(tasks.size()));
    // The first run lowers every title anyway; remembering their addresses would make
    // the first frame wait for what only later runs use, so the second run does it.
    const bool firstRun = m_records.empty();
    if (firstRun)
        growRecordSlots(positions.size()); // room for every title at once
    std::vector<quint32> records(positions.size());
    std::vector<quint32> fresh;
    std::vector<std::pair<const QString*, quint32>> added; // put in the map after the pass
    const bool noAddresses = m_recordOfTitle.size() == 0; // nothing to find by address
    if (noAddresses && !firstRun)
        m_recordOfTitle.reserve(positions.size());
    for (size_t i = 0; i < positions.size(); ++i) {
        if (i + kReadAheadTasks < positions.size()) {
            const QString& ahead = tasks.at(positions[i + kReadAheadTasks]).title;
            readAhead(ahead);
            if (!noAddresses)
                m_recordOfTitle.readAheadFor(ahead);
        }
        const QString& title = tasks.at(positions[i]).title;
        if (const quint32* known = noAddresses ? nullptr : m_recordOfTitle.find(title)) {
            records[i] = *known;
        } else {
            records[i] = recordOf(title, fresh);
            if (!firstRun)
                added.emplace_back(&title, records[i]);
        }
    }
    m_recordOfTitle.insertAll(added);
    if (!fresh.empty())
        placeFresh(fresh);
    for (quint32& record : records)
        record = m_rank[record];
    return records;
}

void DisplayPipelineCache::useLabelNames(const TaskLabelNames& labelNames)
{
    if (holdsLabelNames(labelNames))
        return;
    m_labelNames = labelNames;
    m_labelTable = TaskLabelTable(m_labelNames);
    m_labelsRead = true;
    m_labelTableUsed = false;
    m_setOfTask.clear();
}

std::vector<quint32> DisplayPipelineCache::labelSetsOf(const QList<TaskEntry>& tasks,
                                                       const std::vector<qsizetype>& positions)
{
    if (!m_labelTableUsed) {
        // Keeping every id's address would cost a first run more than it saves it.
        m_labelTableUsed = true;
        return m_labelTable.setsOf(tasks, positions);
    }
    if (tooManyTexts(m_setOfTask.size(), liveTasksOf(tasks.size())))
        m_setOfTask.clear();
    std::vector<quint32> sets(positions.size(), 0);
    std::vector<qsizetype> unknown;
    std::vector<size_t> unknownAt;
    for (size_t i = 0; i < positions.size(); ++i) {
        if (i + kReadAheadTasks < positions.size())
            m_setOfTask.readAheadFor(tasks.at(positions[i + kReadAheadTasks]).id);
        if (const quint32* known = m_setOfTask.find(tasks.at(positions[i]).id)) {
            sets[i] = *known;
        } else {
            unknown.push_back(positions[i]);
            unknownAt.push_back(i);
        }
    }
    if (unknown.empty())
        return sets;
    const std::vector<quint32> found = m_labelTable.setsOf(tasks, unknown);
    std::vector<std::pair<const QString*, quint32>> added;
    added.reserve(unknown.size());
    for (size_t j = 0; j < unknown.size(); ++j) {
        sets[unknownAt[j]] = found[j];
        added.emplace_back(&tasks.at(unknown[j]).id, found[j]);
    }
    m_setOfTask.insertAll(added);
    return sets;
}

// By the id's text in a table of the few distinct ids, which stays in the processor's
// cache: reading each task's short id costs less than finding it by address in a map
// of one entry per task, which a first run would have to fill.
std::vector<quint32> DisplayPipelineCache::projectNumbers(const QList<TaskEntry>& tasks, const std::vector<qsizetype>& positions)
{
    if (tooManyTexts(m_projectIds.size(), liveTasksOf(tasks.size()))) {
        m_projectIds.assign(1, std::nullopt);
        m_projectOfId = FlatStringMap<quint32>(64);
    }
    std::vector<quint32> numbers(positions.size(), 0);
    for (size_t i = 0; i < positions.size(); ++i) {
        const std::optional<QString>& projectId = tasks.at(positions[i]).projectId;
        if (!projectId)
            continue;
        const quint32* sameId = m_projectOfId.find(*projectId);
        if (!sameId) {
            m_projectIds.push_back(*projectId);
            m_projectOfId.tryEmplace(*m_projectIds.back(), quint32(m_projectIds.size() - 1));
            sameId = m_projectOfId.find(*projectId);
        }
        numbers[i] = *sameId;
    }
    return numbers;
}

} // namespace korvane
