#pragma once

#include <QWidget>

class QLabel;

namespace korvane {

struct AppTextStyle;

// A label in an arbitrary colour (the habit's), which the theme's tokens cannot name.
QLabel* makeHabitColouredLabel(const QString& text, const AppTextStyle& style, QWidget* parent);
void setHabitLabelColour(QLabel* label, const QColor& colour);

// A rounded panel of the habit page in the surface colour: a title in the habit's
// colour when given, with an optional control at the right end of the title row,
// above its body. The card stays across live changes; only its colour is set anew.
class HabitCard : public QWidget
{
public:
    HabitCard(const QString& title, QWidget* body, QWidget* trailing = nullptr, QWidget* parent = nullptr);

    void setColour(const QColor& colour);

private:
    QLabel* m_title = nullptr;
};

} // namespace korvane
