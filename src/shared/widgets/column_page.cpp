#include "shared/widgets/column_page.h"

#include <QEvent>
#include <QScrollArea>
#include <QVBoxLayout>

namespace korvane {

namespace {

constexpr int kMargin = 24;

} // namespace

ColumnPage::ColumnPage(int maxWidth, bool centreVertically, QWidget* parent)
    : QWidget(parent)
    , m_maxWidth(maxWidth)
{
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    auto* scroll = new QScrollArea(this);
    m_scroll = scroll;
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->viewport()->setAutoFillBackground(false);
    outer->addWidget(scroll);

    auto* canvas = new QWidget;
    auto* centring = new QVBoxLayout(canvas);
    centring->setContentsMargins(kMargin, kMargin, kMargin, kMargin);
    // Scroll rather than squeeze the fields when the window is short.
    centring->setSizeConstraint(QLayout::SetMinimumSize);
    if (centreVertically)
        centring->addStretch(1);
    m_content = new QWidget(canvas);
    m_content->installEventFilter(this);
    m_column = new QVBoxLayout(m_content);
    m_column->setContentsMargins(0, 0, 0, 0);
    m_column->setSpacing(0);
    centring->addWidget(m_content, 0, Qt::AlignHCenter);
    centring->addStretch(1);
    scroll->setWidget(canvas);
    scroll->viewport()->installEventFilter(this);
}

void ColumnPage::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    refit();
}

bool ColumnPage::eventFilter(QObject* watched, QEvent* event)
{
    // A field polished late or a message line shown changes what the column needs.
    if ((watched == m_content && event->type() == QEvent::LayoutRequest)
        || (watched == m_scroll->viewport() && event->type() == QEvent::Resize))
        refit();
    return QWidget::eventFilter(watched, event);
}

void ColumnPage::refit()
{
    // The viewport, not the page: a vertical scroll bar takes part of the width.
    const int width = std::clamp(m_scroll->viewport()->width() - 2 * kMargin, 0, m_maxWidth);
    m_content->setFixedWidth(width);
    // No invalidate here: a child that changed has already invalidated the column, and
    // invalidating posts a layout request, which would call this again without end.
    const int height = m_column->hasHeightForWidth() ? m_column->totalHeightForWidth(width)
                                                     : m_column->totalSizeHint().height();
    if (m_content->minimumHeight() != height || m_content->maximumHeight() != height)
        m_content->setFixedHeight(height);
}

} // namespace korvane
