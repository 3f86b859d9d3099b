#pragma once

#include <QString>

namespace korvane {

// One of a task's labels with the number of links joining them. The label's id is the
// one copy the rows keep of it (a pointer, not a text per task); links compare by the
// id's text, so that rows read apart compare alike.
struct TaskLabelLink
{
    const QString* labelId = nullptr;
    int count = 0;
    bool operator==(const TaskLabelLink& other) const { return count == other.count && *labelId == *other.labelId; }
};

// A task's labels, in the order they were first linked. Most labelled tasks have one:
// it is held in place, and several in an array of their own, so that a task takes 24
// bytes here where a list with room for three in place took 72.
class TaskLabelLinks
{
public:
    TaskLabelLinks() = default;
    TaskLabelLinks(const TaskLabelLinks& other);
    TaskLabelLinks(TaskLabelLinks&& other) noexcept;
    TaskLabelLinks& operator=(TaskLabelLinks other) noexcept;
    ~TaskLabelLinks();

    const TaskLabelLink* begin() const { return m_size > 1 ? m_links.many : &m_links.one; }
    const TaskLabelLink* end() const { return begin() + m_size; }
    int size() const { return m_size; }
    bool isEmpty() const { return m_size == 0; }
    const TaskLabelLink& front() const { return *begin(); }

    // One more link to the label (the label's id as the rows keep it).
    void add(const QString* labelId);
    // One link to the label fewer; the label goes with its last link.
    void remove(const QString* labelId);

    bool operator==(const TaskLabelLinks& other) const;

private:
    TaskLabelLink* find(const QString* labelId);
    void swap(TaskLabelLinks& other) noexcept;

    // The one link in place, or the array of several: plain values, copied whole.
    union Storage
    {
        TaskLabelLink one{};
        TaskLabelLink* many;
    };

    int m_size = 0;
    Storage m_links;
};

static_assert(sizeof(TaskLabelLinks) == 24, "a labelled task's entry is meant to stay this small");

} // namespace korvane
