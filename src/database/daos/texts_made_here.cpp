#include "database/daos/texts_made_here.h"

#include "database/daos/let_go_elsewhere.h"

#include <QHash>

#include <array>
#include <vector>

namespace korvane {

namespace {

QString* text(std::optional<QString>& optional)
{
    return optional ? &*optional : nullptr;
}

// A task's own texts (no other task has them) and those many tasks repeat (a project's id).
std::array<QString*, 4> ownTextsOf(TaskEntry& task)
{
    return {&task.id, &task.title, text(task.note), text(task.location)};
}

std::array<QString*, 7> repeatedTextsOf(TaskEntry& task)
{
    return {text(task.recurrenceRule), text(task.projectId), text(task.sectionId), text(task.userId),
            text(task.assigneeUserId), text(task.feeCurrency), text(task.updatedByUserId)};
}

// An empty text holds nothing, and stays as it is.
bool holdsText(const QString* text)
{
    return text && !text->isEmpty();
}

QString copyOf(const QString& text)
{
    return QString(text.constData(), text.size());
}

// One copy of each repeated text, by where the answer keeps it: the answer shares each
// of them among its tasks, and most tasks repeat the texts of the one before.
class RepeatedCopies
{
public:
    const QString& of(const QString& text)
    {
        const QChar* place = text.constData();
        if (place != m_lastPlace) {
            auto made = m_made.constFind(place);
            if (made == m_made.cend())
                made = m_made.insert(place, copyOf(text));
            m_lastPlace = place;
            m_last = &*made;
        }
        return *m_last;
    }

private:
    QHash<const QChar*, QString> m_made;
    const QChar* m_lastPlace = nullptr;
    const QString* m_last = nullptr;
};

template<typename Texts>
void swapIn(QList<TaskEntry>& tasks, std::vector<QString>::iterator copy, Texts textsOf)
{
    for (TaskEntry& task : tasks) {
        for (QString* text : textsOf(task)) {
            if (holdsText(text))
                std::swap(*text, *copy++);
        }
    }
}

} // namespace

void makeTextsHere(QList<TaskEntry>& tasks)
{
    // Every copy is made before any text of the answer goes, and those go elsewhere: a
    // copy made after one was let go here would take its very block (see letGoElsewhere).
    std::vector<QString> copies;
    copies.reserve(size_t(tasks.size()) * 6);
    for (TaskEntry& task : tasks) {
        for (QString* text : ownTextsOf(task)) {
            if (holdsText(text))
                copies.push_back(copyOf(*text));
        }
    }
    const auto repeatedFrom = copies.size();
    {
        RepeatedCopies repeated;
        for (TaskEntry& task : tasks) {
            for (QString* text : repeatedTextsOf(task)) {
                if (holdsText(text))
                    copies.push_back(repeated.of(*text));
            }
        }
    }
    swapIn(tasks, copies.begin(), ownTextsOf);
    swapIn(tasks, copies.begin() + qsizetype(repeatedFrom), repeatedTextsOf);
    letGoElsewhere(std::move(copies));
}

} // namespace korvane
