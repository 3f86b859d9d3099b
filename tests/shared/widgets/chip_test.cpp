#include "shared/widgets/chip.h"

#include "shared/theme/theme_fixture.h"

#include <QHBoxLayout>
#include <QPointer>
#include <QSignalSpy>
#include <QTest>

#include <memory>

namespace korvane {
namespace {

class ChipTest : public test::ThemeFixture {};

// An owner that rebuilds its whole row, deleting every chip at once, whenever one
// asks to be removed: the way filter rows and form chips are kept.
class RebuildingRow : public QWidget
{
public:
    explicit RebuildingRow(QStringList names)
        : m_names(std::move(names))
    {
        new QHBoxLayout(this);
        rebuild();
    }

    Chip* chip(const QString& name) const { return findChild<Chip*>(name); }
    QStringList shown() const
    {
        QStringList names;
        for (const Chip* chip : findChildren<Chip*>())
            names << chip->text();
        return names;
    }
    int rebuilds = 0;

private:
    void rebuild()
    {
        ++rebuilds;
        qDeleteAll(findChildren<Chip*>()); // at once, not later
        for (const QString& name : std::as_const(m_names)) {
            auto* chip = new Chip(AppIcon::Tag, name, this);
            chip->setObjectName(name);
            chip->setRemovable(true);
            layout()->addWidget(chip);
            connect(chip, &Chip::removeRequested, this, [this, name] {
                m_names.removeOne(name);
                rebuild();
            });
        }
    }

    QStringList m_names;
};

TEST_F(ChipTest, RemovingAChipFromARowItsOwnerRebuildsAtOnceIsSafe)
{
    RebuildingRow row({QStringLiteral("дом"), QStringLiteral("работа"), QStringLiteral("звонки")});
    row.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&row));

    // By the mouse: the request waits until the remove button's handler has returned.
    QPointer<Chip> work = row.chip(QStringLiteral("работа"));
    QSignalSpy asked(work.data(), &Chip::removeRequested);
    QTest::mouseClick(work->removeButton(), Qt::LeftButton);
    EXPECT_TRUE(work) << "not deleted under its own click";
    EXPECT_EQ(asked.size(), 0);
    QTRY_COMPARE(row.shown(), (QStringList{QStringLiteral("дом"), QStringLiteral("звонки")}));
    EXPECT_FALSE(work);
    EXPECT_EQ(row.rebuilds, 2);

    // By the keyboard: Delete on a focused removable chip asks the same way.
    QPointer<Chip> calls = row.chip(QStringLiteral("звонки"));
    calls->setFocus();
    QTest::keyClick(calls, Qt::Key_Delete);
    EXPECT_TRUE(calls);
    QTRY_COMPARE(row.shown(), QStringList{QStringLiteral("дом")});

    // Two quick clicks before the owner acts remove one chip, once.
    Chip* home = row.chip(QStringLiteral("дом"));
    QTest::mouseClick(home->removeButton(), Qt::LeftButton);
    QTest::mouseClick(home->removeButton(), Qt::LeftButton);
    QTRY_VERIFY(row.shown().isEmpty());
    QCoreApplication::processEvents();
    EXPECT_EQ(row.rebuilds, 4);
}

TEST_F(ChipTest, ToggleOwnerSelectionAndShownOnlyChips)
{
    QWidget holder;
    auto* layout = new QHBoxLayout(&holder);
    auto* toggle = new Chip(QStringLiteral("Пн"));
    toggle->setCheckable(true);
    auto* chosen = new Chip(AppIcon::Calendar, QStringLiteral("Завтра"));
    auto* shownOnly = new Chip(QStringLiteral("#Работа"));
    shownOnly->setInteractive(false);
    for (Chip* chip : {toggle, chosen, shownOnly})
        layout->addWidget(chip);
    holder.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&holder));

    QSignalSpy toggled(toggle, &Chip::toggled);
    QTest::mouseClick(toggle, Qt::LeftButton);
    EXPECT_TRUE(toggle->isSelected());
    QTest::mouseClick(toggle, Qt::LeftButton);
    EXPECT_FALSE(toggle->isSelected());
    EXPECT_EQ(toggled.size(), 2);

    // The owner's choice is only a look: a click reports, the owner decides.
    QSignalSpy clicked(chosen, &Chip::clicked);
    chosen->setSelected(true);
    QTest::mouseClick(chosen, Qt::LeftButton);
    EXPECT_EQ(clicked.size(), 1);
    EXPECT_TRUE(chosen->isSelected());

    QSignalSpy ignored(shownOnly, &Chip::clicked);
    QTest::mouseClick(shownOnly, Qt::LeftButton);
    EXPECT_EQ(ignored.size(), 0);
    EXPECT_EQ(shownOnly->focusPolicy(), Qt::NoFocus);
}

TEST_F(ChipTest, MakesRoomForItsPartsAndCutsTheLabelWhenNarrow)
{
    const QString label = QStringLiteral("Очень длинное название метки для проверки");
    Chip chip(AppIcon::Tag, label);
    chip.show();
    const int plain = chip.sizeHint().width();
    chip.setTime(QTime(9, 0));
    EXPECT_EQ(chip.timeText(), QStringLiteral("09:00"));
    const int timed = chip.sizeHint().width();
    chip.setRemovable(true);
    const int removable = chip.sizeHint().width();
    EXPECT_LT(plain, timed);
    EXPECT_LT(timed, removable);
    EXPECT_EQ(chip.sizeHint().height(), Chip::kHeight);

    chip.resize(chip.sizeHint());
    EXPECT_EQ(chip.shownText(), label);
    chip.resize(chip.minimumSizeHint());
    EXPECT_NE(chip.shownText(), label);
    EXPECT_TRUE(chip.shownText().endsWith(QChar(0x2026)));
    // The cross and the time stay whole inside the chip, right of the label.
    const QRect cross = chip.removeButton()->geometry();
    EXPECT_TRUE(chip.rect().contains(cross));
    const auto* time = chip.findChild<QWidget*>(QStringLiteral("chipTime"));
    ASSERT_TRUE(time);
    EXPECT_LE(time->geometry().right(), cross.left());

    chip.setTime(std::nullopt);
    chip.setRemovable(false);
    EXPECT_TRUE(chip.timeText().isEmpty());
    EXPECT_EQ(chip.sizeHint().width(), plain);
}

} // namespace
} // namespace korvane
