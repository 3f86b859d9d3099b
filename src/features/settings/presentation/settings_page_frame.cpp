/*
 * Places one content column in a scroll area and swaps its bottom margin as the window crosses the
 * width limit. Resize and show events both lead to followWidth(), which compares the width class
 * with the last one seen and emits widthClassChanged only when it differs. Code that fills the
 * page adds to column(), which is ready once the constructor ends.
 */
#include "features/settings/presentation/settings_page_frame.h"

#include "shared/widgets/plain_scroll_area.h"

#include <QHBoxLayout>
#include <QScrollArea>
#include <QVBoxLayout>

namespace korvane {

namespace {

constexpr int kWideBottom = 24;
constexpr int kNarrowBottom = 120; // the mobile navigation bar sits over the page

} // namespace

SettingsPageFrame::SettingsPageFrame(int topInset, QWidget* parent)
    : QWidget(parent)
    , m_topInset(topInset)
    , m_columnWidget(new QWidget)
    , m_column(new QVBoxLayout(m_columnWidget))
{
    m_column->setContentsMargins(0, 0, 0, 0);
    m_column->setSpacing(0);
    QScrollArea* scroll = makeCentredScrollPage(m_columnWidget, kMaxColumnWidth, QMargins(24, topInset, 24, kWideBottom));
    scroll->setParent(this);
    m_centring = qobject_cast<QHBoxLayout*>(scroll->widget()->layout());
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(scroll);
}

bool SettingsPageFrame::isWide() const
{
    return window()->width() >= kWideWidth;
}

void SettingsPageFrame::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    followWidth();
}

void SettingsPageFrame::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    followWidth();
}

void SettingsPageFrame::followWidth()
{
    const bool wide = isWide();
    // m_knownWide starts at -1, which equals neither 0 nor 1, so the first call gets through.
    // Later, 950 to 920 px does nothing, while 920 to 880 px changes the bottom from 24 to 120.
    if (int(wide) == m_knownWide)
        return;
    m_knownWide = int(wide);
    if (m_centring)
        m_centring->setContentsMargins(24, m_topInset, 24, wide ? kWideBottom : kNarrowBottom);
    Q_EMIT widthClassChanged(wide);
}

} // namespace korvane
