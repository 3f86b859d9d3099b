/*
 * Opens the filter and label dialogs over a real window and drives them by keyboard. typeAndEnter
 * waits until a line edit has the focus, replaces its text and presses Enter; the tests then watch
 * ModalRoute::finished to see whether the dialog closed with a result. A write fault on the
 * database connection covers the refused case.
 */
#include "database/daos/filter_dao.h"
#include "features/filters/presentation/filter_dialogs.h"
#include "shared/widgets/inline_error.h"
#include "shared/widgets/modal_route.h"
#include "support/provider_fixture.h"

#include <QLineEdit>
#include <QSignalSpy>
#include <QTest>

#include <sqlite3.h>

#include <functional>

namespace korvane {
namespace {

class FilterDialogsTest : public test::ProviderFixture
{
public:
    FilterDialogsTest()
    {
        window.resize(1000, 700);
        window.show();
        // QApplication::focusWidget() is null while no window of the application is active, so
        // typeAndEnter depends on this.
        window.activateWindow();
    }

    // Types into the dialog's field once it has the focus, then presses Enter.
    static void typeAndEnter(const QString& text)
    {
        QLineEdit* field = nullptr;
        // On a timeout the assertion returns from this helper only; the calling test runs on.
        ASSERT_TRUE(QTest::qWaitFor([&] {
            field = qobject_cast<QLineEdit*>(QApplication::focusWidget());
            return field != nullptr;
        }));
        // The rename dialog may open with the old name in its field, so the new text has to
        // replace it and not join it.
        field->selectAll();
        field->insert(text);
        QTest::keyClick(field, Qt::Key_Return);
    }

    using ProviderFixture::scope;

    QWidget window;
    QString filterId;
};

TEST_F(FilterDialogsTest, EnterInTheFieldGoesOnInEveryStep)
{
    filterId = db().filterDao().createFilter(QStringLiteral("Старое"), QStringLiteral("п1"));
    const struct {
        const char* dialog;
        std::function<ModalRoute*(FilterDialogsTest&)> open;
        const char* typed;
    } cases[] = {
        {"query", [](FilterDialogsTest& t) { return showFilterQueryDialog(&t.window); }, "п1 @работа"},
        {"save", [](FilterDialogsTest& t) { return showSaveFilterDialog(&t.window, t.scope(), QStringLiteral("п2")); },
         "Важное"},
        {"rename",
         [](FilterDialogsTest& t) {
             return showRenameFilterDialog(&t.window, t.scope(), QStringLiteral("Старое"), t.filterId);
         },
         "Новое"},
        {"label", [](FilterDialogsTest& t) { return showCreateLabelDialog(&t.window, t.scope()); }, "дом"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.dialog);
        ModalRoute* route = c.open(*this);
        QSignalSpy finished(route, &ModalRoute::finished);
        typeAndEnter(QString::fromUtf8(c.typed));
        // The signal may already have come during the key press. Waiting then would look for a
        // second one and time out, so the count is read first.
        ASSERT_TRUE(finished.count() == 1 || finished.wait());
        EXPECT_TRUE(finished.first().first().isValid());
    }
}

TEST_F(FilterDialogsTest, ARefusedLabelSaysSoAndKeepsTheDialogOpen)
{
    ModalRoute* route = showCreateLabelDialog(&window, scope());
    QSignalSpy finished(route, &ModalRoute::finished);
    // Set after the dialog has opened and cleared straight after Enter, so the fault covers the
    // label's write and not what follows.
    db().connection().setWriteFault(SQLITE_FULL);
    typeAndEnter(QStringLiteral("дом"));
    db().connection().setWriteFault(std::nullopt);
    EXPECT_EQ(finished.count(), 0);
    auto* error = window.findChild<InlineError*>();
    ASSERT_NE(error, nullptr);
    EXPECT_FALSE(error->isHidden());
    EXPECT_FALSE(error->message().isEmpty());
}

} // namespace
} // namespace korvane
