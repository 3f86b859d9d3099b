/*
 * Drives the display options panel through its own widgets and compares what it shows with what is
 * stored. A test seeds the options of a scope, builds the panel or opens it from a button, lets
 * pending work settle, then acts on child widgets found by object name and reads the options back.
 * Panel and storage share the fixture's database, and the scope string is what ties a panel to its
 * options. The popup's position is checked apart, as arithmetic on a corner and a window width.
 */
#include "features/display/application/display_options_controller.h"
#include "features/display/application/display_providers.h"
#include "features/display/presentation/display_button.h"
#include "features/display/presentation/show_display_panel.h"
#include "features/settings/application/settings_repository.h"
#include "shared/widgets/app_button.h"
#include "shared/widgets/modal_layer.h"
#include "support/provider_fixture.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QTest>

namespace korvane {
namespace {

// The corner is the anchor's bottom right. The popup starts 320 to the left of it and 6 below,
// then x is held between 12 and width - 332. So 1270 - 320 = 950 is pulled back to 948, and 330 -
// 320 = 10 is raised to 12.
TEST(DisplayPopupOrigin, StaysTwelvePixelsInsideTheWindow)
{
    const struct
    {
        QPoint corner;
        int width;
        QPoint origin;
    } cases[] = {
        {{1270, 60}, 1280, {948, 66}}, // right edge: 1280 - 320 - 12
        {{1000, 60}, 1280, {680, 66}}, // room enough: right-aligned under the button
        {{100, 40}, 1280, {12, 46}},   // left edge
        {{330, 40}, 700, {12, 46}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.corner.x());
        EXPECT_EQ(displayPopupOrigin(c.corner, c.width), c.origin);
    }
}

class DisplayPanelTest : public test::ProviderFixture
{
protected:
    // A scope with nothing saved reads as default options, so only a value other than the default
    // proves that a save took place.
    DisplayOptions stored(const QString& scope)
    {
        const auto text = SettingsRepository(db()).readValue(displayKeyFor(scope));
        return text ? DisplayOptions::fromJson(*text) : DisplayOptions();
    }

    void store(const QString& scope, const DisplayOptions& options)
    {
        // The repository is a temporary that dies at the end of this statement, so the controller
        // is made and used within the same expression.
        DisplayOptionsController(*std::make_unique<SettingsRepository>(db())).save(scope, options);
    }

    template<typename T>
    T* child(QWidget* root, const char* name)
    {
        // The search goes through all descendants, and gives null when either the name or the type
        // does not fit.
        return root->findChild<T*>(QString::fromLatin1(name));
    }
};

TEST_F(DisplayPanelTest, LabelChoiceShowsTheMatchedLabelAndResetClearsOnlyFilters)
{
    addLabel(QStringLiteral("Работа"));
    DisplayOptions options;
    options.sortBy = DisplaySortBy::Priority;
    options.priorityFilter = DisplayPriorityFilter::P1;
    // Written in lower case on purpose: the panel has to match it to the label regardless of case
    // and show the label's own spelling.
    options.labelFilter = QStringLiteral("работа");
    store(QStringLiteral("today"), options);

    DisplayPanelContent panel(scope(), {QStringLiteral("today"), true, nullptr, {}});
    settle();
    auto* label = child<QComboBox>(&panel, "labelChoice");
    EXPECT_EQ(label->currentText(), QStringLiteral("Работа"));
    auto* reset = child<AppButton>(&panel, "resetFilters");
    EXPECT_FALSE(reset->isHidden());

    // The click only starts the change; settling first lets the save and the panel's refresh
    // finish before either is read.
    reset->click();
    settle();
    const DisplayOptions after = stored(QStringLiteral("today"));
    EXPECT_EQ(after.priorityFilter, DisplayPriorityFilter::All);
    EXPECT_FALSE(after.labelFilter.has_value());
    // Sorting is not a filter, so a reset leaves it as it was.
    EXPECT_EQ(after.sortBy, DisplaySortBy::Priority);
    EXPECT_TRUE(reset->isHidden());
    EXPECT_EQ(label->currentText(), QStringLiteral("Все"));
}

TEST_F(DisplayPanelTest, AFilterOfADeletedLabelShowsAllButStaysStored)
{
    addLabel(QStringLiteral("Дом"));
    DisplayOptions options;
    // No label has this name, since only "Дом" exists. The choice falls back to "Все", yet the
    // reset button stays visible because a filter is still stored.
    options.labelFilter = QStringLiteral("Дача");
    store(QStringLiteral("inbox"), options);
    DisplayPanelContent panel(scope(), {QStringLiteral("inbox"), true, nullptr, {}});
    settle();
    EXPECT_EQ(child<QComboBox>(&panel, "labelChoice")->currentText(), QStringLiteral("Все"));
    EXPECT_FALSE(child<AppButton>(&panel, "resetFilters")->isHidden());

    // Another choice is saved with that one field changed.
    auto* sort = child<QComboBox>(&panel, "sortByChoice");
    // QComboBox emits this signal for a user's choice but not for setCurrentIndex, so the test
    // emits it itself with the index of the wanted entry.
    sort->activated(sort->findData(QStringLiteral("name")));
    settle();
    EXPECT_EQ(stored(QStringLiteral("inbox")).sortBy, DisplaySortBy::Name);
    // Saving must start from the stored options and not from what the boxes show, or the "Все" on
    // display would erase this filter.
    EXPECT_EQ(stored(QStringLiteral("inbox")).labelFilter, QStringLiteral("Дача"));

    // A layout tab saves the layout.
    child<QAbstractButton>(&panel, "layoutTab:board")->click();
    settle();
    EXPECT_EQ(stored(QStringLiteral("inbox")).layout, DisplayLayout::Board);
}

TEST_F(DisplayPanelTest, AProjectSwitchGoesToItsOwnPreference)
{
    auto value = std::make_shared<LiveValue<bool>>();
    value->setValue(AsyncValue<bool>::data(false));
    // An optional tells a callback that never ran from one that ran with false.
    std::optional<bool> passed;
    DisplayPanelContent panel(scope(), {QStringLiteral("project:p1"), true, value, [&](bool shown) { passed = shown; }});
    settle();
    auto* toggle = child<QAbstractButton>(&panel, "completedSwitch");
    EXPECT_FALSE(toggle->isChecked());
    toggle->click();
    settle();
    EXPECT_EQ(passed, true);
    // With a callback given, the new state goes there alone and no display options are written for
    // the project.
    EXPECT_FALSE(SettingsRepository(db()).readValue(displayKeyFor(QStringLiteral("project:p1"))).has_value());

    // Lists without the switch show none.
    DisplayPanelContent assigned(scope(), {QStringLiteral("assigned"), false, nullptr, {}});
    EXPECT_EQ(child<QAbstractButton>(&assigned, "completedSwitch"), nullptr);
}

TEST_F(DisplayPanelTest, ButtonOpensAPopupInWideWindowsAndASheetInNarrowOnes)
{
    for (const int width : {1280, 700, 390}) {
        SCOPED_TRACE(width);
        QWidget window;
        window.resize(width, 800);
        auto* button = new DisplayButton(scope(), QStringLiteral("today"), &window);
        button->move(20, 20);
        window.show();
        QCoreApplication::processEvents();
        button->openPanel();
        QCoreApplication::processEvents();
        const bool popup = window.findChild<QWidget*>(QStringLiteral("displayPopup")) != nullptr;
        // Of the widths tried, 700 still counts as wide; exactly one of popup and modal layer may
        // exist at each width.
        EXPECT_EQ(popup, width >= 700);
        EXPECT_EQ(window.findChild<ModalLayer*>() != nullptr, width < 700);
        EXPECT_NE(window.findChild<DisplayPanelContent*>(), nullptr);
    }
}

TEST_F(DisplayPanelTest, APagesOwnButtonAnchorsThePopup)
{
    QWidget window;
    window.resize(1280, 800);
    auto* page = new QWidget(&window);
    page->setGeometry(window.rect());
    // A plain widget is enough, because the anchor is found by its object name. The page fills the
    // window, so its coordinates are also the window's.
    auto* button = new QWidget(page);
    button->setObjectName(QStringLiteral("displayButton"));
    button->setGeometry(1100, 20, 120, 32);
    window.show();
    QCoreApplication::processEvents();
    ASSERT_NE(showDisplayPanelFor(page, scope(), QStringLiteral("assigned"), false), nullptr);
    QCoreApplication::processEvents();
    auto* panel = window.findChild<DisplayPanelContent*>();
    ASSERT_NE(panel, nullptr);
    // The button's right edge is 1100 + 120 = 1220 and its bottom is 20 + 32 = 52, which with the
    // gap of 6 gives 58.
    EXPECT_EQ(panel->geometry().topLeft(), QPoint(1220 - kDisplayPopupWidth, 58));
    EXPECT_EQ(panel->findChild<QAbstractButton*>(QStringLiteral("completedSwitch")), nullptr);
}

} // namespace
} // namespace korvane
