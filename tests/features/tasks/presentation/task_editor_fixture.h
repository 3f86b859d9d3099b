#pragma once

#include "database/daos/members_dao.h"
#include "features/tasks/presentation/task_detail_dialog.h"
#include "features/tasks/presentation/mobile_task_detail.h"
#include "features/tasks/presentation/task_detail_screen.h"
#include "shared/theme/app_motion.h"
#include "shared/widgets/overlay_registry.h"
#include "support/provider_fixture.h"

#include <QApplication>
#include <QTest>
#include <QWidget>

#include <memory>

namespace korvane::test {

// A database behind a provider scope and a shown window for the task editor's views,
// with motion reduced so sheets open and close at once. The signed-in user is a member
// of the task's project, so the editors accept edits.
class TaskEditorFixture : public ProviderFixture
{
protected:
    TaskEditorFixture()
    {
        AppMotion::setReducedOverride(true);
        window.resize(1280, 800);
        window.show();
        addProject(QStringLiteral("p-work"), QStringLiteral("Работа"));
        addTask(QStringLiteral("t"), [](TasksCompanion& task) {
            task.title = QStringLiteral("Подготовить отчёт");
            task.projectId = QStringLiteral("p-work");
        });
        joinAs(QStringLiteral("p-work"), QStringLiteral("member"));
    }

    ~TaskEditorFixture() override
    {
        OverlayRegistry::instance().closeAll();
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        AppMotion::setReducedOverride(std::nullopt);
    }

    void becomeViewerOf(const QString& projectId) { joinAs(projectId, QStringLiteral("viewer")); }

    // Editing a project's tasks needs a signed-in member who is not a viewer.
    void joinAs(const QString& projectId, const QString& role)
    {
        setCurrentUserId(QStringLiteral("u-me"));
        db().membersDao().addMember(projectId, QStringLiteral("u-me"), role);
        settle();
    }

    template<typename T>
    T* find(const QString& name) const
    {
        return window.findChild<T*>(name);
    }

    static void pump()
    {
        QCoreApplication::processEvents();
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        settle();
    }

public:
    // The task page at a width: below 900 the mobile detail, else the panel. Its close
    // counts in m_closes.
    TaskDetailScreen* openScreen(int width)
    {
        m_screen = std::make_unique<TaskDetailScreen>(scope(), QStringLiteral("t"), TaskEditorHooks{},
                                                      [this] { ++m_closes; }, nullptr, false, &window);
        m_screen->resize(width, 700);
        m_screen->show();
        pump();
        return m_screen.get();
    }

    // The task sheet of a narrow window.
    MobileTaskDetail* openSheet()
    {
        window.resize(390, 844);
        showTaskDetailSheet(&window, scope(), QStringLiteral("t"));
        pump();
        return window.findChild<MobileTaskDetail*>();
    }

    QWidget window;
    // Declared after the window it stands in, so it goes first.
    std::unique_ptr<TaskDetailScreen> m_screen;
    int m_closes = 0;
};

} // namespace korvane::test
