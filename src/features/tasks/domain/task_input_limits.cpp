/*
 * Measures the task editor's texts against their limits. Each limit function hands overLimit its
 * own limit and a Russian template, and gets back the finished message or nothing.
 * checkTaskTitleLength turns the title's message into an exception.
 */
#include "features/tasks/domain/task_input_limits.h"

#include "shared/util/user_facing_error.h"

namespace korvane {

namespace {

// Lengths in UTF-16 code units, as the table checks them.
std::optional<QString> overLimit(const QString& text, int limit, const char* message)
{
    // Spaces at the ends don't count: a title of 240 characters with two trailing spaces still
    // passes, while 241 after trimming gives the message with 240 in place of %1.
    if (text.trimmed().size() <= limit)
        return std::nullopt;
    return QString::fromUtf8(message).arg(limit);
}

} // namespace

std::optional<QString> taskTitleLimitMessage(const QString& title)
{
    return overLimit(title, kTaskTitleMaxLength, "Название задачи должно быть не длиннее %1 символов");
}

std::optional<QString> subtaskTitleLimitMessage(const QString& title)
{
    return overLimit(title, kSubtaskTitleMaxLength, "Название подзадачи должно быть не длиннее %1 символов");
}

std::optional<QString> labelNameLimitMessage(const QString& name)
{
    return overLimit(name, kLabelNameMaxLength, "Название метки должно быть не длиннее %1 символов");
}

std::optional<QString> commentBodyLimitMessage(const QString& body)
{
    return overLimit(body, kCommentBodyMaxLength, "Комментарий должен быть не длиннее %1 символов");
}

void checkTaskTitleLength(const QString& title)
{
    if (const auto message = taskTitleLimitMessage(title))
        throw UserFacingError(*message);
}

} // namespace korvane
