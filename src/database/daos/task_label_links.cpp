/*
 * Keeps a counted set of label links in a union that m_size alone interprets: up to one link lies
 * in place, two or more in an owned heap array. Adding and removing move the data between the two
 * forms, so storage and size must change together.
 */
#include "database/daos/task_label_links.h"

#include <algorithm>
#include <utility>

namespace korvane {

TaskLabelLinks::TaskLabelLinks(const TaskLabelLinks& other)
    : m_size(other.m_size)
{
    if (m_size > 1) {
        m_links.many = new TaskLabelLink[size_t(m_size)];
        std::copy(other.begin(), other.end(), m_links.many);
    } else {
        m_links.one = other.m_links.one;
    }
}

TaskLabelLinks::TaskLabelLinks(TaskLabelLinks&& other) noexcept
{
    // The members start as an empty set, which is what the source is left with.
    swap(other);
}

TaskLabelLinks& TaskLabelLinks::operator=(TaskLabelLinks other) noexcept
{
    swap(other);
    return *this;
}

TaskLabelLinks::~TaskLabelLinks()
{
    if (m_size > 1)
        delete[] m_links.many;
}

void TaskLabelLinks::swap(TaskLabelLinks& other) noexcept
{
    std::swap(m_size, other.m_size);
    std::swap(m_links, other.m_links);
}

TaskLabelLink* TaskLabelLinks::find(const QString* labelId)
{
    TaskLabelLink* first = m_size > 1 ? m_links.many : &m_links.one;
    TaskLabelLink* last = first + m_size;
    // Ids are matched by pointer here, unlike in operator==, so callers must pass the rows' own
    // copy of the id.
    TaskLabelLink* found = std::find_if(first, last, [&](const TaskLabelLink& link) { return link.labelId == labelId; });
    return found == last ? nullptr : found;
}

void TaskLabelLinks::add(const QString* labelId)
{
    if (TaskLabelLink* held = find(labelId)) {
        ++held->count;
        return;
    }
    if (m_size == 0) {
        m_links.one = {labelId, 1};
        m_size = 1;
        return;
    }
    // A task has few labels: the array grows by one.
    auto* grown = new TaskLabelLink[size_t(m_size) + 1];
    // Copied before m_links.many is set, since that pointer overwrites a single link held in
    // place.
    std::copy(begin(), end(), grown);
    grown[m_size] = {labelId, 1};
    if (m_size > 1)
        delete[] m_links.many;
    m_links.many = grown;
    ++m_size;
}

void TaskLabelLinks::remove(const QString* labelId)
{
    TaskLabelLink* held = find(labelId);
    // With a count of 2 the label stays at 1; only a count reaching 0 goes on to take it out.
    if (!held || --held->count > 0)
        return;
    if (m_size == 1) {
        m_links.one = {};
        m_size = 0;
        return;
    }
    TaskLabelLink* links = m_links.many;
    std::copy(held + 1, links + m_size, held);
    --m_size;
    if (m_size == 1) {
        // The last link is copied out before its array is freed, returning to the in-place form
        // that a size of 1 means.
        const TaskLabelLink left = links[0];
        delete[] links;
        m_links.one = left;
    }
}

bool TaskLabelLinks::operator==(const TaskLabelLinks& other) const
{
    // Order counts: the same labels linked in a different order compare unequal.
    return std::equal(begin(), end(), other.begin(), other.end());
}

} // namespace korvane
