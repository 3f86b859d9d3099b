/*
 * Builds the loading shapes from StatsPanel boxes with blank titles, filled with SkeletonBox bars,
 * and returns them as one page without a parent for the caller to take over.
 */
#include "features/reports/presentation/stats_skeleton.h"

#include "features/reports/presentation/stats_panel.h"
#include "shared/widgets/skeleton_box.h"

#include <QGridLayout>
#include <QVBoxLayout>

namespace korvane {

namespace {

QWidget* cardSkeleton()
{
    auto* card = new StatsPanel(QString());
    auto* column = card->body();
    column->setSpacing(6);
    column->addWidget(new SkeletonBox(72, 10));
    column->addWidget(new SkeletonBox(48, 30));
    column->addWidget(new SkeletonBox(112, 12));
    return card;
}

QWidget* panelSkeleton(int lines)
{
    auto* panel = new StatsPanel(QString());
    panel->body()->setSpacing(8);
    panel->body()->addWidget(new SkeletonBox(120, 16));
    for (int i = 0; i < lines; ++i) {
        // A left-aligned item gets no more width than its size hint, so the long lines ask for
        // 2000 to fill the row. Seven lines make four long and three short.
        auto* line = new SkeletonBox(i % 2 == 0 ? 2000 : 220, 14);
        line->setSizePolicy(i % 2 == 0 ? QSizePolicy::Expanding : QSizePolicy::Fixed, QSizePolicy::Fixed);
        panel->body()->addWidget(line, 0, Qt::AlignLeft);
    }
    return panel;
}

} // namespace

QWidget* statsSkeleton(bool wide)
{
    auto* page = new QWidget;
    auto* column = new QVBoxLayout(page);
    column->setContentsMargins(0, 12, 0, 0);
    column->setSpacing(16);
    auto* cards = new QGridLayout;
    cards->setSpacing(wide ? 12 : 8);
    // Card i goes to row 0, column i when wide, else to row i, column 0.
    for (int i = 0; i < 4; ++i)
        cards->addWidget(cardSkeleton(), wide ? 0 : i, wide ? i : 0);
    // Joining the column's layout also makes page the parent of the cards.
    column->addLayout(cards);
    column->addWidget(panelSkeleton(7));
    column->addWidget(panelSkeleton(4));
    column->addStretch(1);
    return page;
}

} // namespace korvane
