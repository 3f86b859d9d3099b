/*
 * Tests label code at two levels: the parser of the stored favourites string on its own, and the
 * label and favourites controllers over the fixture's database. A controller call writes, and the
 * test then reads the result back from the setting or from the providers.
 */
#include "features/labels/application/label_providers.h"
#include "features/projects/projects_fixture.h"
#include "features/settings/application/settings_repository.h"
#include "shared/util/user_facing_error.h"

#include <gtest/gtest.h>

namespace korvane {
namespace {

TEST(FavoriteLabels, ReadsDistinctNonBlankIds)
{
    EXPECT_EQ(parseFavoriteLabelOrder(std::nullopt), QStringList());
    EXPECT_EQ(parseFavoriteLabelOrder(QString()), QStringList());
    // Empty and blank items are dropped and the repeated a keeps its first place, which leaves a,
    // b.
    EXPECT_EQ(parseFavoriteLabelOrder(QStringLiteral("a,, , b,a")), (QStringList{QStringLiteral("a"), QStringLiteral("b")}));
}

class LabelsTest : public test::ProjectsFixture
{
protected:
    // Reads the stored setting itself, past the providers.
    std::optional<QString> favorites() { return SettingsRepository(db()).readValue(QStringLiteral("favorite_labels")); }
};

TEST_F(LabelsTest, TogglingFavouritesChangesOnlyThatId)
{
    FavoriteLabelsController& controller = *scope().read(favoriteLabelsControllerProvider);
    controller.toggle(QStringLiteral("a"));
    controller.toggle(QStringLiteral("b"));
    controller.toggle(QStringLiteral("a"));
    EXPECT_EQ(favorites(), QStringLiteral("b"));
    EXPECT_EQ(valueOf(scope().read(favoriteLabelIdsProvider)), QStringList{QStringLiteral("b")});
    controller.toggle(QStringLiteral("b"));
    // The setting must still be there with an empty value; nullopt would not compare equal.
    EXPECT_EQ(favorites(), QString());
}

TEST_F(LabelsTest, CreatingChecksTheNameAndReusesAnExactMatch)
{
    LabelController& controller = *scope().read(labelControllerProvider);
    const QString id = controller.create(QStringLiteral("  дом "));
    EXPECT_EQ(controller.create(QStringLiteral("дом")), id);
    struct Case
    {
        QString name;
        QString message;
    };
    // A lone space is blank once trimmed, and 51 is one over the limit of 50.
    for (const Case& c : {Case{QStringLiteral(" "), QStringLiteral("Введите название метки")},
                          Case{QString(51, QLatin1Char('x')), QStringLiteral("Название не может быть длиннее 50 символов")}}) {
        try {
            controller.create(c.name);
            ADD_FAILURE() << "accepted";
        } catch (const UserFacingError& error) {
            EXPECT_EQ(error.message(), c.message);
        }
    }
    controller.create(QStringLiteral("Дом"));
    controller.create(QStringLiteral("Zed"));
    controller.create(QStringLiteral("alpha"));
    QStringList names;
    for (const LabelEntry& label : valueOf(scope().read(labelsProvider)))
        names.append(label.name);
    // Case makes a separate label, and the order is by character code: Latin before Cyrillic, and
    // capitals before small letters in each.
    EXPECT_EQ(names, (QStringList{QStringLiteral("Zed"), QStringLiteral("alpha"), QStringLiteral("Дом"), QStringLiteral("дом")}));
    controller.remove(id);
    EXPECT_EQ(valueOf(scope().read(labelsProvider)).size(), 3);
}

} // namespace
} // namespace korvane
