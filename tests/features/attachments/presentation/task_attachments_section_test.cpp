/*
 * Drives the attachments section of a task as a user would, in a shown window over the fixture's
 * provider scope. A replaceable file picker feeds it paths, and clicks go to the buttons found in
 * the widget tree. The file is read in the background, so tests wait for the fileHandled signal
 * and then settle before they look at rows and snack messages. What counts as shown is read back
 * from labels found by object name, not from the section's own state.
 */
#include "features/attachments/presentation/task_attachments_section.h"
#include "shared/widgets/app_button.h"
#include "shared/widgets/app_icon_button.h"
#include "shared/widgets/app_snack.h"
#include "shared/widgets/snack_bar.h"
#include "support/provider_fixture.h"

#include <QCoreApplication>
#include <QFile>
#include <QLabel>
#include <QPointer>
#include <QSignalSpy>
#include <QTest>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace korvane;
using namespace korvane::test;

namespace {

class TaskAttachmentsSectionTest : public ProviderFixture
{
protected:
    QString file(const QString& name, const QByteArray& content)
    {
        const QString path = m_dir.filePath(name);
        QFile out(path);
        EXPECT_TRUE(out.open(QIODevice::WriteOnly));
        out.write(content);
        return path;
    }

    // The window owns the section, so no test deletes it. The window is a member of the test class
    // and is destroyed before the base fixture, so the section goes before the scope it was built
    // on.
    TaskAttachmentsSection* open()
    {
        m_window.resize(600, 500);
        auto* section = new TaskAttachmentsSection(scope(), QStringLiteral("t1"), QStringLiteral("p1"), true, &m_window);
        section->resize(560, 300);
        m_window.show();
        settle();
        return section;
    }

    QString snack() { return AppSnack::current(&m_window) ? AppSnack::current(&m_window)->text() : QString(); }

    // Deferred deletions are asked for by type because an ordinary processEvents() call does not
    // deliver them.
    QStringList statuses()
    {
        // Rows replaced by a live update are deleted later; only the current ones count.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QStringList found;
        for (QLabel* label : m_window.findChildren<QLabel*>(QStringLiteral("attachmentStatus")))
            found << label->text();
        return found;
    }

    QTemporaryDir m_dir;
    QWidget m_window;
};

TEST_F(TaskAttachmentsSectionTest, SwitchedOffItShowsNothingAtAll)
{
    // The last constructor argument, which open() passes as true, is left at its default here.
    TaskAttachmentsSection section(scope(), QStringLiteral("t1"), std::nullopt);
    // An invalid size hint is taken as occupying no room. With a valid one the widget's actual
    // size has to be 0 by 0.
    EXPECT_EQ(section.sizeHint().isValid() ? section.size() : QSize(0, 0), QSize(0, 0));
    EXPECT_TRUE(section.findChildren<QLabel*>().isEmpty());
}

TEST_F(TaskAttachmentsSectionTest, AttachOnceRefuseEmptyAndDeleteAfterConfirming)
{
    TaskAttachmentsSection* section = open();
    QString picked;
    // The picker holds a reference to the variable, so assigning a new path is enough to change
    // what the next pick returns.
    section->setFilePicker([&picked](QWidget*) { return std::optional<QString>(picked); });

    picked = file(QStringLiteral("пусто.txt"), QByteArray());
    section->pickAndEnqueue();
    settle();
    EXPECT_EQ(snack(), QStringLiteral("Файл пустой"));
    EXPECT_TRUE(statuses().isEmpty());

    picked = file(QStringLiteral("смета.pdf"), QByteArray(2048, 'x'));
    // Created after the empty file was dealt with, so the two picks below are the ones it counts.
    QSignalSpy handled(section, &TaskAttachmentsSection::fileHandled);
    section->pickAndEnqueue();
    section->pickAndEnqueue(); // the same content again
    EXPECT_TRUE(statuses().isEmpty()) << "the file is read off the UI thread, after the pick returns";
    // A pick that turns out to be a duplicate reports itself too, so two signals are expected
    // although one row will appear.
    ASSERT_TRUE(QTest::qWaitFor([&] { return handled.size() == 2; }, 5000));
    settle();
    EXPECT_EQ(snack(), QStringLiteral("Файл добавлен в очередь"));
    // 2048 bytes read as 2 КБ, and the single entry shows that the second pick added no row.
    EXPECT_EQ(statuses(), QStringList{QStringLiteral("2 КБ · В очереди")});

    AppIconButton* remove = nullptr;
    // The row's delete button has only an icon, so its tooltip identifies it. With one attachment
    // there is one match to find.
    for (AppIconButton* button : m_window.findChildren<AppIconButton*>())
        if (button->toolTip() == QStringLiteral("Удалить"))
            remove = button;
    ASSERT_TRUE(remove);
    remove->click();
    settle();
    EXPECT_EQ(statuses().size(), 1); // nothing removed before the answer
    AppButton* confirm = nullptr;
    // The confirmation is an AppButton with the same word as its text, so searching by the other
    // class cannot hit the row's button again.
    for (AppButton* button : m_window.findChildren<AppButton*>())
        if (button->text() == QStringLiteral("Удалить"))
            confirm = button;
    ASSERT_TRUE(confirm);
    confirm->click();
    settle();
    EXPECT_TRUE(statuses().isEmpty());
    EXPECT_EQ(snack(), QStringLiteral("Файл удалён"));
}

// One file's upload failing leaves the other file's row as it was: its button keeps
// the focus; the failed row shows why.
TEST_F(TaskAttachmentsSectionTest, AnotherFilesUploadChangingLeavesARowAlone)
{
    TaskAttachmentsSection* section = open();
    m_window.activateWindow();
    // A widget has keyboard focus only in the active window, so without this wait the hasFocus()
    // checks would fail whatever the section does.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&m_window));
    QString picked;
    section->setFilePicker([&picked](QWidget*) { return std::optional<QString>(picked); });
    QSignalSpy handled(section, &TaskAttachmentsSection::fileHandled);
    picked = file(QStringLiteral("смета.pdf"), QByteArray(2048, 'x'));
    section->pickAndEnqueue();
    // Each file is waited for separately, so the first is fully handled before the second is
    // picked.
    ASSERT_TRUE(QTest::qWaitFor([&] { return handled.size() == 1; }, 5000));
    picked = file(QStringLiteral("фото.jpg"), QByteArray(4096, 'y'));
    section->pickAndEnqueue();
    ASSERT_TRUE(QTest::qWaitFor([&] { return handled.size() == 2; }, 5000));
    settle();
    ASSERT_EQ(statuses().size(), 2);

    // Finds a file's delete button through the row that carries its name in a label. Hidden rows
    // are skipped, since a replaced row can linger in the tree until its deletion is delivered.
    // The result is null when no row matches.
    const auto removeOf = [&](const QString& fileName) -> AppIconButton* {
        for (QWidget* row : m_window.findChildren<QWidget*>(QStringLiteral("attachmentRow"))) {
            bool named = false;
            for (QLabel* label : row->findChildren<QLabel*>())
                named = named || label->text() == fileName;
            if (!named || row->isHidden())
                continue;
            for (AppIconButton* button : row->findChildren<AppIconButton*>()) {
                if (button->toolTip() == QStringLiteral("Удалить"))
                    return button;
            }
        }
        return nullptr;
    };
    // A QPointer becomes null when its widget is destroyed, so after the update it tells a row
    // that was kept from one that was rebuilt to look the same.
    QPointer<AppIconButton> held = removeOf(QStringLiteral("смета.pdf"));
    ASSERT_TRUE(held);
    held->setFocus();
    ASSERT_TRUE(held->hasFocus());

    PendingAttachmentUploadsCompanion failed;
    failed.status = QStringLiteral("failed");
    failed.lastError = QStringLiteral("нет сети");
    // Writes the failure straight into the upload table, with no real upload involved. The name in
    // the condition limits it to one file, and the section has to learn of it through its live
    // query.
    db().update(db().pendingAttachmentUploads(), failed, QStringLiteral("file_name = ?1"), {QStringLiteral("фото.jpg")});
    settle();

    ASSERT_FALSE(held.isNull());
    EXPECT_TRUE(held->hasFocus());
    // Comparing the pointers proves that this is the same button object, not a new one that was
    // given the focus.
    EXPECT_EQ(removeOf(QStringLiteral("смета.pdf")), held.data());
    EXPECT_TRUE(statuses().contains(QStringLiteral("4 КБ · Не отправлено · нет сети"))) << statuses().join(QLatin1Char('|')).toStdString();
}

} // namespace
