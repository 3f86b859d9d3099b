/*
 * Checks the widgets that stand in for content: empty, error and loading placeholders, and the
 * inline error. The tests build the widgets directly, as top-level widgets or inside a page of
 * their own, since this fixture is used only for theme and motion. They read the widgets' own
 * accessors, and several switch AppMotion while running, because entrance and pulse depend on that
 * shared setting.
 */
#include "shared/theme/theme_fixture.h"
#include "shared/widgets/app_button.h"
#include "shared/widgets/app_icon_view.h"
#include "shared/widgets/empty_state.h"
#include "shared/widgets/error_state.h"
#include "shared/widgets/inline_error.h"
#include "shared/widgets/skeleton_list.h"
#include "shared/widgets/skeleton_row.h"
#include "shared/widgets/skeleton_tile.h"

#include <QApplication>
#include <QLabel>
#include <QPointer>
#include <QSignalSpy>
#include <QTest>
#include <QVBoxLayout>

namespace korvane {
namespace {

class StatesTest : public test::ThemeFixture {};

TEST_F(StatesTest, EmptyStateShowsItsButtonOnlyWithLabelAndAction)
{
    // A label without a callback, and below it a callback without a label: either half alone must
    // produce no button.
    EmptyState labelOnly(QStringLiteral("Пусто"), QStringLiteral("Нет задач"), QStringLiteral("Добавить"));
    EXPECT_FALSE(labelOnly.actionButton());
    EmptyState actionOnly(QStringLiteral("Пусто"), QStringLiteral("Нет задач"), std::nullopt, [] {});
    EXPECT_FALSE(actionOnly.actionButton());

    int pressed = 0;
    EmptyState both(QStringLiteral("Пусто"), QStringLiteral("Нет задач"), QStringLiteral("Добавить"),
                    [&pressed] { ++pressed; });
    AppButton* button = both.actionButton();
    ASSERT_TRUE(button);
    EXPECT_TRUE(button->isCompact());
    EXPECT_EQ(button->variant(), AppButtonVariant::Primary);
    EXPECT_EQ(button->appIcon(), AppIcon::Plus);
    button->click();
    EXPECT_EQ(pressed, 1);
}

// The owner swaps the failed block for a new one as soon as it retries: the click
// must be over by then.
TEST_F(StatesTest, ErrorStateRetriesOnlyWhenOfferedAndMayBeReplacedByItsRetry)
{
    QWidget page;
    auto* layout = new QVBoxLayout(&page);
    // A QPointer, so the test can see whether the block is still alive after its own click.
    QPointer<ErrorState> error = new ErrorState(ErrorState::loadFailedMessage(), &page);
    layout->addWidget(error);
    page.show();
    EXPECT_EQ(error->message(), QStringLiteral("Не удалось загрузить данные. Попробуйте позже."));
    // Asks whether the button would show inside its parent, which tells a hidden button apart from
    // a page that is not on screen yet.
    EXPECT_FALSE(error->retryButton()->isVisibleTo(error));

    error->setRetryVisible(true);
    ASSERT_TRUE(error->retryButton()->isVisibleTo(error));
    int retries = 0;
    // The page is the context object because the handler deletes the error block, and the page
    // outlives it.
    QObject::connect(error, &ErrorState::retryRequested, &page, [&] {
        ++retries;
        delete error.data(); // the owner shows a new block at once
        layout->addWidget(new ErrorState(QStringLiteral("Снова не удалось."), &page));
    });
    QTest::mouseClick(error->retryButton(), Qt::LeftButton);
    // The request must be sent after the click has been fully handled. If it were sent during the
    // click, the handler would delete the button's owner while the button's own code was still
    // running.
    EXPECT_TRUE(error) << "not deleted under its own click";
    EXPECT_EQ(retries, 0);
    // Runs the event loop until the delayed request arrives.
    QTRY_COMPARE(retries, 1);
    EXPECT_FALSE(error);
    ASSERT_EQ(page.findChildren<ErrorState*>().size(), 1);
    EXPECT_EQ(page.findChild<ErrorState*>()->message(), QStringLiteral("Снова не удалось."));
}

TEST_F(StatesTest, EmptyStateEntranceRunsUnlessMotionIsReduced)
{
    // Chosen before the widget is built and shown; with reduced motion the entrance must count as
    // finished at once.
    AppMotion::setReducedOverride(true);
    EmptyState still(QStringLiteral("Пусто"), QStringLiteral("Нет задач"));
    still.resize(400, 300);
    still.show();
    EXPECT_DOUBLE_EQ(still.entrance(), 1.0);

    AppMotion::setReducedOverride(false);
    EmptyState moving(QStringLiteral("Пусто"), QStringLiteral("Нет задач"));
    moving.resize(400, 300);
    moving.show();
    // Read straight after show(), before the event loop has had time to finish the animation.
    EXPECT_LT(moving.entrance(), 1.0);
    EXPECT_TRUE(QTest::qWaitFor([&moving] { return moving.entrance() == 1.0; }, 20000));
}

TEST_F(StatesTest, PlaceholdersPulseOnlyWithMotionAndFollowTheSettingLive)
{
    QWidget page;
    auto* layout = new QVBoxLayout(&page);
    auto* row = new SkeletonRow(44);
    layout->addWidget(row);
    page.show();
    EXPECT_TRUE(row->isPulsing());
    // The pulse moves between these bounds, so a range is checked, as the exact value depends on
    // the moment.
    EXPECT_GE(row->opacity(), 0.55);
    EXPECT_LE(row->opacity(), 1.0);

    // Changes the setting while the row is on screen; it must stop pulsing and settle at the fixed
    // opacity without being rebuilt.
    AppMotion::setDesktopReduced(true);
    EXPECT_FALSE(row->isPulsing());
    EXPECT_DOUBLE_EQ(row->opacity(), SkeletonShimmer::kStillOpacity);

    AppMotion::setDesktopReduced(false);
    EXPECT_TRUE(row->isPulsing());

    page.hide();
    // Motion is allowed again here, so hiding the page is the only reason for the pulse to stop.
    EXPECT_FALSE(row->isPulsing());
}

TEST_F(StatesTest, SkeletonTilePaddingTightensBelowNineHundred)
{
    QWidget window;
    auto* layout = new QVBoxLayout(&window);
    auto* list = new SkeletonList(4);
    layout->addWidget(list);
    window.resize(1000, 600);
    window.show();
    const auto tiles = list->findChildren<SkeletonTile*>();
    ASSERT_EQ(tiles.size(), 4);
    EXPECT_EQ(tiles.first()->padding(), QMargins(16, 14, 16, 14));
    // One pixel below the 900 breakpoint. The tile found earlier is reused, so the padding has to
    // change on the existing widget.
    window.resize(899, 600);
    EXPECT_EQ(tiles.first()->padding(), QMargins(12, 12, 12, 12));
    // The narrow padding adds 12 above and 12 below, which makes 24 on top of the 34 px of
    // content.
    EXPECT_EQ(tiles.first()->sizeHint().height(), 34 + 24);
}

TEST_F(StatesTest, LongInlineErrorWrapsWithTheIconOnTheFirstLine)
{
    InlineError error(QStringLiteral("Не удалось сохранить изменения: проверьте подключение к сети и попробуйте ещё "
                                     "раз чуть позже, когда сеть снова появится."));
    // heightForWidth() returns -1 when a widget has no width-dependent height; 100 is then used so
    // that resize() gets a valid size.
    error.resize(240, error.heightForWidth(240) > 0 ? error.heightForWidth(240) : 100);
    error.show();
    QApplication::processEvents();
    auto* text = error.findChild<QLabel*>(QStringLiteral("inlineErrorText"));
    auto* icon = error.findChild<AppIconView*>(QStringLiteral("inlineErrorIcon"));
    ASSERT_TRUE(text && icon);
    const int lineHeight = text->fontMetrics().height();
    EXPECT_GE(text->height(), 2 * lineHeight); // wrapped
    // The icon's centre must lie above the lower edge of the first text line, so it cannot be
    // centred on the whole wrapped block.
    EXPECT_LT(icon->geometry().center().y(), text->geometry().top() + lineHeight);
    EXPECT_EQ(icon->color(), AppColors::danger());
}

} // namespace
} // namespace korvane
