#pragma once

#include <QString>

#include <functional>

class QWidget;

namespace korvane {

class ModalRoute;

// Offers text typed into a task's editor that could not be stored when the editor
// went away: the task's title, the text to read and copy, "Скопировать" and
// "Закрыть". `answered` runs once the person has copied it or closed it with the
// button (the text may then be let go); a dialog taken away otherwise leaves it kept.
ModalRoute* showKeptTaskText(QWidget* context, const QString& taskTitle, const QString& text,
                             std::function<void()> answered);

} // namespace korvane
