#pragma once

#include <QAbstractButton>

namespace korvane {

// The task rows' round completion box as a button of its own (editor, check list):
// a ring in the priority's colour while open, filled with a white check once done.
// It speaks as the rows' painted box does: "Задача выполнена" or "Отметить выполненной".
class RoundCheckBox : public QAbstractButton
{
    Q_OBJECT

public:
    RoundCheckBox(int diameter, QWidget* parent = nullptr);

    // What a completion box says to a screen reader, checked or not.
    static QString spokenLabel(bool checked);

    // The stored priority value (1 to 4) that colours the box.
    void setPriority(int priorityValue);
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    int m_diameter;
    int m_priority = 4;
};

} // namespace korvane
