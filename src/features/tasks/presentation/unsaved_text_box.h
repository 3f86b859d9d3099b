#pragma once

#include <QWidget>

namespace korvane {

// Text typed into a task's editor that could not be stored: a line saying why, the
// text to read and copy, "Закрыть" and "Скопировать" (which puts the text on the
// clipboard and says so). Its parts are named `names` followed by "Text", "Copy" and
// "Close".
class UnsavedTextBox : public QWidget
{
    Q_OBJECT

public:
    UnsavedTextBox(const QString& names, const QString& about, const QString& text, QWidget* parent = nullptr);

Q_SIGNALS:
    void copied();
    void closeRequested();
};

} // namespace korvane
