/*
 * Holds one table that ties each task field to its stored key and its debug name. Going from field
 * to text indexes the table by the enum's value, while going from key to field searches it row by
 * row.
 */
#include "features/activity/domain/task_modification_field.h"

#include <array>

namespace korvane {

namespace {

struct FieldNames
{
    TaskModificationField field;
    const char* key;
    const char* constantName;
};

// Rows must stand in enum order, since namesOf does not check the `field` column: DueDate has
// value 3 and reads row 3. A new enum value needs its row at the same position and a larger array
// size.
constexpr std::array<FieldNames, 14> kFields { {
    { TaskModificationField::Title, "title", "title" },
    { TaskModificationField::Note, "note", "note" },
    { TaskModificationField::Priority, "priority", "priority" },
    { TaskModificationField::DueDate, "due_date", "dueDate" },
    { TaskModificationField::Deadline, "deadline", "deadline" },
    { TaskModificationField::Reminder, "reminder", "reminder" },
    { TaskModificationField::Recurrence, "recurrence", "recurrence" },
    { TaskModificationField::Project, "project", "project" },
    { TaskModificationField::Section, "section", "section" },
    { TaskModificationField::Labels, "labels", "labels" },
    { TaskModificationField::Archive, "archive", "archive" },
    { TaskModificationField::EndsAt, "ends_at", "endsAt" },
    { TaskModificationField::Location, "location", "location" },
    { TaskModificationField::Fee, "fee", "fee" },
} };

const FieldNames& namesOf(TaskModificationField field)
{
    return kFields[static_cast<size_t>(field)];
}

} // namespace

QString taskModificationFieldKey(TaskModificationField field)
{
    return QString::fromLatin1(namesOf(field).key);
}

// The match is exact and case-sensitive, so the debug name "dueDate" finds nothing where
// "due_date" does.
std::optional<TaskModificationField> taskModificationFieldFromKey(const QString& key)
{
    for (const FieldNames& names : kFields) {
        if (key == QLatin1String(names.key))
            return names.field;
    }
    return std::nullopt;
}

QDebug operator<<(QDebug debug, TaskModificationField field)
{
    QDebugStateSaver saver(debug);
    debug.noquote().nospace() << "TaskModificationField." << namesOf(field).constantName;
    return debug;
}

} // namespace korvane
