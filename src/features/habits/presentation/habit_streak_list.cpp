/*
 * Shows streaks as rows whose pill widths compare their lengths. setStreaks takes the longest
 * length from the first entry, describes a row per streak and hands the descriptions to
 * KeyedWidgets, which works on the column layout. A row keeps its own copy of the data and draws
 * from it in paintEvent. The hint label sits in the same column and is visible just while the list
 * is empty.
 */
#include "features/habits/presentation/habit_streak_list.h"

#include "shared/theme/app_colors.h"
#include "shared/theme/app_text_styles.h"
#include "shared/widgets/app_label.h"
#include "shared/widgets/keyed_widgets.h"

#include <QLocale>
#include <QPainter>
#include <QVBoxLayout>

#include <algorithm>

namespace korvane {

namespace {

// One best streak: its first day, a pill sized by its share of the longest, its last day.
class StreakRow : public QWidget
{
public:
    StreakRow()
    {
        setObjectName(QStringLiteral("streakRow"));
        setFixedHeight(24);
    }

    void setData(const HabitStreak& streak, int longest, const QColor& colour)
    {
        m_streak = streak;
        // At least 1, because paintEvent divides by it.
        m_longest = std::max(1, longest);
        m_colour = colour;
        update();
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        const QLocale russian(QLocale::Russian);
        painter.setFont(AppTextStyles::caption().font);
        painter.setPen(AppColors::textSecondary());
        painter.drawText(QRect(0, 0, 92, height()), Qt::AlignRight | Qt::AlignVCenter,
                         russian.toString(m_streak.start.date(), QStringLiteral("d MMM y")));
        const int barLeft = 100;
        // What remains after the left date with its gap (100) and the right date with its gap (8 +
        // 92), so a full pill still leaves room for the end date.
        const int available = width() - barLeft - 8 - 92;
        // The lower bound keeps room for the number in short streaks. At width 500, 300 is
        // available: 5 of 20 days gives 75, while 2 of 20 is raised from 0.1 to 0.18 and gives 54.
        const double share = std::clamp(double(m_streak.length) / m_longest, 0.18, 1.0);
        const QRectF pill(barLeft, 2, available * share, 20);
        painter.setPen(Qt::NoPen);
        painter.setBrush(m_colour);
        painter.drawRoundedRect(pill, 10, 10);
        painter.setPen(AppColors::bg());
        painter.drawText(pill, Qt::AlignCenter, QString::number(m_streak.length));
        painter.setPen(AppColors::textSecondary());
        painter.drawText(QRect(int(pill.right()) + 8, 0, 92, height()), Qt::AlignLeft | Qt::AlignVCenter,
                         russian.toString(m_streak.end.date(), QStringLiteral("d MMM y")));
    }

private:
    HabitStreak m_streak;
    int m_longest = 1;
    QColor m_colour;
};

} // namespace

HabitStreakList::HabitStreakList(QWidget* parent)
    : QWidget(parent)
{
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(8);
    m_empty = new AppLabel(QStringLiteral("Серии появятся после первых выполнений подряд"),
                           AppTextStyles::bodySmall().withColor(AppColorToken::TextMuted), this);
    column->addWidget(m_empty);
    m_rows = std::make_unique<KeyedWidgets>(column);
}

// Defined here, where KeyedWidgets is a complete type, as unique_ptr needs that to delete it.
HabitStreakList::~HabitStreakList() = default;

void HabitStreakList::setStreaks(const QList<HabitStreak>& streaks, const QColor& colour)
{
    m_empty->setVisible(streaks.isEmpty());
    // Relies on the list being sorted longest first; a longer streak further down would be capped
    // at a full pill.
    const int longest = streaks.isEmpty() ? 1 : streaks.first().length;
    QList<KeyedWidget> entries;
    for (const HabitStreak& streak : streaks) {
        const auto fill = [streak, longest, colour](QWidget* row) { static_cast<StreakRow*>(row)->setData(streak, longest, colour); };
        // Keyed by its first day, which stays while the streak grows.
        entries.append({streak.start.date().toString(Qt::ISODate),
                        QVariantList{streak.end, streak.length, longest, colour},
                        [fill] {
                            auto* row = new StreakRow;
                            fill(row);
                            return row;
                        },
                        fill});
    }
    m_rows->show(entries);
}

} // namespace korvane
