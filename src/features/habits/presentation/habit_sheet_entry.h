#pragma once

#include "shared/widgets/app_icon.h"

#include <QAbstractButton>

namespace korvane {

// One choice of a habit sheet: an icon and a label on a row 48 high that highlights
// under the pointer; `danger` paints both in the danger colour.
class HabitSheetEntry : public QAbstractButton
{
    Q_OBJECT

public:
    HabitSheetEntry(AppIcon icon, const QString& label, bool danger = false, QWidget* parent = nullptr);

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    AppIcon m_icon;
    bool m_danger;
};

} // namespace korvane
