#include "database/daos/texts_made_here.h"

#include "database/daos/let_go_elsewhere.h"

#include <QHash>

#include <array>
#include <utility>
#include <vector>

namespace korvane {

namespace {

std::array<QString*, 11> textsOf(TaskEntry& task)
{
    const auto text = [](std::optional<QString>& optional) { return optional ? &*optional : nullptr; };
    return {&task.id, &task.title, text(task.note), text(task.location), text(task.recurrenceRule),
            text(task.projectId), text(task.sectionId), text(task.userId), text(task.assigneeUserId),
            text(task.feeCurrency), text(task.updatedByUserId)};
}

// An empty text holds nothing, and stays as it is.
bool holdsText(const QString* text)
{
    return text && !text->isEmpty();
}

} // namespace

void makeTextsHere(QList<TaskEntry>& tasks)
{
    // Every copy is made before any text of the answer goes, and those go elsewhere: a
    // copy made after one was let go here would take its very block (see letGoElsewhere).
    std::vector<QString> copies;
    copies.reserve(size_t(tasks.size()) * 3);
    {
        // By where the text lies: the texts the answer shared are one copy here too.
        QHash<std::pair<const QChar*, qsizetype>, QString> copyOf;
        for (TaskEntry& task : tasks) {
            for (QString* text : textsOf(task)) {
                if (!holdsText(text))
                    continue;
                const std::pair place{text->constData(), text->size()};
                auto made = copyOf.constFind(place);
                if (made == copyOf.cend())
                    made = copyOf.insert(place, QString(text->constData(), text->size()));
                copies.push_back(*made);
            }
        }
    }
    auto copy = copies.begin();
    for (TaskEntry& task : tasks) {
        for (QString* text : textsOf(task)) {
            if (holdsText(text))
                std::swap(*text, *copy++);
        }
    }
    letGoElsewhere(std::move(copies));
}

} // namespace korvane
