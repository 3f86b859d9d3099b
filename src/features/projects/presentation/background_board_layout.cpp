#include "features/projects/presentation/background_board_layout.h"

#include "features/display/domain/display_pipeline_cache.h"

#include <QtConcurrent/QtConcurrentRun>
#include <QDebug>

#include <exception>
#include <utility>

namespace korvane {

namespace {

struct LaidOut
{
    ProjectTaskLayoutInput input;
    std::optional<ProjectTaskLayout> layout;
};

LaidOut layOut(ProjectTaskLayoutInput input)
{
    LaidOut laidOut{std::move(input), std::nullopt};
    try {
        // A cache of its own: the window's is its own thread's alone. It is let go with
        // the layout, so no pool thread keeps texts of the tasks.
        DisplayPipelineCache cache;
        laidOut.layout = layoutProjectBoard(laidOut.input, cache);
    } catch (const std::exception& error) {
        qWarning() << "board layout failed:" << error.what();
    }
    return laidOut;
}

} // namespace

BackgroundBoardLayout::BackgroundBoardLayout(Done done, QObject* parent)
    : QObject(parent)
    , m_done(std::move(done))
    , m_pool(QThreadPool::globalInstance())
{
    setObjectName(QStringLiteral("backgroundBoardLayout"));
}

void BackgroundBoardLayout::start(ProjectTaskLayoutInput input)
{
    const quint64 layout = ++m_started;
    m_running = true;
    // The input's lists are shared, not copied: the live list copies its rows before
    // it changes them while this holds them.
    QtConcurrent::run(m_pool, &layOut, std::move(input)).then(this, [this, layout](LaidOut laidOut) {
        if (layout != m_started)
            return;
        m_running = false;
        m_done(laidOut.input, std::move(laidOut.layout));
    });
}

} // namespace korvane
