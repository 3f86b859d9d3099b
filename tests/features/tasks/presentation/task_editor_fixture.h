#pragma once

#include "database/daos/members_dao.h"
#include "shared/theme/app_motion.h"
#include "shared/widgets/overlay_registry.h"
#include "support/provider_fixture.h"

#include <QApplication>
#include <QTest>
#include <QWidget>

namespace korvane::test {

// A database behind a provider scope and a shown window for the task editor's views,
// with motion reduced so sheets open and close at once.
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
    }

    ~TaskEditorFixture() override
    {
        OverlayRegistry::instance().closeAll();
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        AppMotion::setReducedOverride(std::nullopt);
    }

    void becomeViewerOf(const QString& projectId)
    {
        setCurrentUserId(QStringLiteral("u-me"));
        db().membersDao().addMember(projectId, QStringLiteral("u-me"), QStringLiteral("viewer"));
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

    QWidget window;
};

} // namespace korvane::test
