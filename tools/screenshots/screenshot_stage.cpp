#include "screenshot_stage.h"

#include "database/daos/task_row_mirror.h"
#include "shared/widgets/skeleton_list.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QPixmap>
#include <QScrollArea>
#include <QVBoxLayout>

#include <algorithm>

namespace korvane {

ScreenshotStage::ScreenshotStage(QSize size)
    : m_window(new QWidget)
    , m_layout(new QVBoxLayout(m_window))
    , m_width(size.width())
{
    m_layout->setContentsMargins(0, 0, 0, 0);
    m_window->resize(size);
    m_window->show();
}

ScreenshotStage::~ScreenshotStage()
{
    delete m_window;
}

void ScreenshotStage::setScreen(QWidget* screen)
{
    m_layout->addWidget(screen);
}

void ScreenshotStage::growToContent()
{
    QApplication::processEvents();
    auto* scroll = m_window->findChild<QScrollArea*>();
    if (!scroll || !scroll->widget())
        return;
    QWidget* page = scroll->widget();
    const int width = scroll->viewport()->width();
    const int height = page->hasHeightForWidth() ? page->heightForWidth(width) : page->sizeHint().height();
    m_window->resize(m_window->width(), std::clamp(height, m_window->height(), 8000));
}

QImage ScreenshotStage::render()
{
    settle();
    // A screen that first laid itself out for a wider window (the shell starts in its
    // desktop layout) may have pushed the window wider; the picture keeps its width
    // once the screen allows it.
    if (m_window->width() > m_width) {
        m_window->resize(std::max(m_width, m_window->minimumSizeHint().width()), m_window->height());
        settle();
    }
    return m_window->grab().toImage();
}

void ScreenshotStage::settle()
{
    QElapsedTimer settle;
    settle.start();
    // A window's task rows may still be read in the background, and a list shows its
    // placeholder rows until they arrive: the picture shows the rows. On a busy
    // machine that takes longer; a scene that stays loading is shot after 5 s.
    const auto loading = [this] {
        if (TaskRowMirror::backgroundReadsRunning() > 0)
            return true;
        const QList<SkeletonList*> placeholders = m_window->findChildren<SkeletonList*>();
        return std::any_of(placeholders.cbegin(), placeholders.cend(), [](SkeletonList* list) { return list->isVisible(); });
    };
    while (settle.elapsed() < 60 || (loading() && settle.elapsed() < 5000)) {
        QApplication::processEvents(QEventLoop::AllEvents, 10);
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

} // namespace korvane
