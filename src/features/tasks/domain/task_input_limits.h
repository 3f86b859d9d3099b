#pragma once

#include <QString>

#include <optional>

namespace korvane {

// The column limits of the texts a user types into the task editor, checked before
// saving so that the user reads a Russian message instead of a storage failure.
constexpr int kTaskTitleMaxLength = 240;
constexpr int kSubtaskTitleMaxLength = 240;
constexpr int kLabelNameMaxLength = 50;
constexpr int kCommentBodyMaxLength = 4000;

// The message for a text over its limit (measured as stored, trimmed), or none.
std::optional<QString> taskTitleLimitMessage(const QString& title);
std::optional<QString> subtaskTitleLimitMessage(const QString& title);
std::optional<QString> labelNameLimitMessage(const QString& name);
std::optional<QString> commentBodyLimitMessage(const QString& body);

// Throws UserFacingError with the message when the text is over its limit.
void checkTaskTitleLength(const QString& title);

} // namespace korvane
