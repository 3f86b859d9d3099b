#pragma once

#include "features/tasks/presentation/task_view_environment.h"
#include "shared/widgets/app_snack.h"
#include "shared/widgets/snack_bar.h"
#include "support/provider_fixture.h"

#include <QAbstractButton>
#include <QApplication>
#include <QTest>
#include <QWidget>

namespace korvane::test {

// Task views over a real database in memory, with the window's providers, in a
// shown window so that messages and "still mounted" work as in the app.
class TaskViewFixture : public ProviderFixture
{
protected:
    TaskViewFixture()
    {
        m_window.resize(1280, 800);
        m_window.show();
        environment()->openTask = [this](const TaskEntry& task) { opened << task.id; };
    }

    std::shared_ptr<TaskViewEnvironment> environment() { return taskViewEnvironment(scope()); }
    QWidget& window() { return m_window; }

    // Puts a screen into the window and lets its lists load.
    template<typename Screen>
    Screen* mount(Screen* screen)
    {
        screen->setParent(&m_window);
        screen->setGeometry(0, 0, m_window.width(), m_window.height());
        screen->show();
        pump();
        return screen;
    }

    static void pump()
    {
        for (int i = 0; i < 5; ++i) {
            settle();
            QApplication::processEvents();
        }
    }

    QString snackText()
    {
        SnackBar* snack = AppSnack::current(&m_window);
        return snack ? snack->text() : QString();
    }

    void refuseWrites()
    {
        db().customStatement(QStringLiteral("CREATE TEMP TRIGGER refuse_writes BEFORE INSERT ON sync_crud "
                                            "BEGIN SELECT RAISE(ABORT, 'disk full'); END"));
    }
    void allowWrites() { db().customStatement(QStringLiteral("DROP TRIGGER refuse_writes")); }

    QStringList opened;

private:
    QWidget m_window;
};

} // namespace korvane::test
