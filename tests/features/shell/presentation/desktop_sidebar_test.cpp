#include "database/daos/project_dao.h"
#include "features/shell/application/shell_nav_data.h"
#include "features/shell/application/sidebar_rename_request.h"
#include "features/shell/presentation/desktop_sidebar.h"
#include "features/shell/presentation/sidebar_nav_row.h"
#include "support/database_fixture.h"

#include <QLineEdit>
#include <QTest>

namespace korvane {
namespace {

class DesktopSidebarTest : public test::DatabaseFixture
{
protected:
    DesktopSidebarTest()
    {
        projectId = db().projectDao().createProjectWithOptions(QStringLiteral("Дом"), QStringLiteral("#80F0635E"), true,
                                                               false, QStringLiteral("u1"));
        data = std::make_unique<ShellNavData>(db(), QStringLiteral("u1"), QDateTime::currentDateTime());
        ShellActions actions;
        actions.renameProject = [this](const QString& id, const QString& name) {
            renames.append(id + QLatin1Char('=') + name);
            if (failRename)
                throw std::runtime_error("offline");
        };
        actions.showMessage = [this](const QString& message) { messages.append(message); };
        sidebar = std::make_unique<DesktopSidebar>(*data, request, actions);
        sidebar->resize(300, 800);
        sidebar->show();
        QCoreApplication::processEvents();
        QCoreApplication::processEvents();
    }

    QList<SidebarNavRow*> projectRows() const
    {
        QList<SidebarNavRow*> rows;
        for (SidebarNavRow* row : sidebar->rows()) {
            if (row->item().route == QStringLiteral("/projects/") + projectId)
                rows.append(row);
        }
        return rows;
    }

    QString projectId;
    std::unique_ptr<ShellNavData> data;
    SidebarRenameRequest request;
    std::unique_ptr<DesktopSidebar> sidebar;
    QStringList renames;
    QStringList messages;
    bool failRename = false;
};

TEST_F(DesktopSidebarTest, FavouriteHasTwoRowsBothSelectedOnItsPagesAndAnOpaqueColour)
{
    const QList<SidebarNavRow*> rows = projectRows();
    ASSERT_EQ(rows.size(), 2);
    EXPECT_EQ(rows[0]->item().color->alpha(), 255); // "#80…" is read as opaque
    const QString page = QStringLiteral("/projects/") + projectId;
    for (const QString& path : QStringList{page, page + QStringLiteral("/guest")}) {
        sidebar->setCurrentPath(path);
        for (SidebarNavRow* row : sidebar->rows()) {
            const bool projectRow = rows.contains(row);
            EXPECT_EQ(row->isSelected(), projectRow) << row->item().route.toStdString();
        }
    }
    sidebar->setCurrentPath(QStringLiteral("/projects"));
    for (SidebarNavRow* row : sidebar->rows())
        EXPECT_EQ(row->isSelected(), row->item().route == QStringLiteral("/projects")) << row->item().route.toStdString();
}

TEST_F(DesktopSidebarTest, AFailedRenameKeepsTheFieldOpenAndSaysSo)
{
    failRename = true;
    request.request(projectId);
    EXPECT_FALSE(request.projectId().has_value());
    QCoreApplication::processEvents();
    auto* field = sidebar->findChild<QLineEdit*>(QStringLiteral("sidebarRenameField"));
    ASSERT_NE(field, nullptr);
    field->setText(QStringLiteral("  Дача  "));
    QTest::keyClick(field, Qt::Key_Return);
    EXPECT_EQ(renames, QStringList{projectId + QStringLiteral("=Дача")});
    EXPECT_EQ(messages, QStringList{QStringLiteral("Не удалось переименовать проект")});
    EXPECT_TRUE(field->isVisible());
    EXPECT_EQ(field->text(), QStringLiteral("  Дача  "));

    failRename = false;
    QTest::keyClick(field, Qt::Key_Return);
    EXPECT_EQ(renames.size(), 2);
    EXPECT_FALSE(field->isVisible());
}

TEST_F(DesktopSidebarTest, BlankOrUnchangedNameLeavesWithoutStoring)
{
    for (const QString& text : QStringList{QStringLiteral("   "), QStringLiteral("Дом")}) {
        request.request(projectId);
        QCoreApplication::processEvents();
        auto* field = sidebar->findChild<QLineEdit*>(QStringLiteral("sidebarRenameField"));
        ASSERT_NE(field, nullptr);
        field->setText(text);
        QTest::keyClick(field, Qt::Key_Return);
        EXPECT_FALSE(field->isVisible());
    }
    EXPECT_TRUE(renames.isEmpty());
}

} // namespace
} // namespace korvane
