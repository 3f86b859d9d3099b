/*
 * Table tests of the functions that pick Russian word forms: the gender guessed from an actor's
 * name, the past-tense verb that agrees with it, and the noun form that follows a number.
 */
#include "features/reports/domain/actor_gender.h"
#include "shared/util/russian_plural.h"

#include "support/qt_printers.h"

#include <gtest/gtest.h>

namespace korvane {
namespace {

TEST(ActorGenderTest, ReadsGenderOnlyWhereTheNameShowsIt)
{
    struct Case
    {
        const char* name;
        ActorGender gender;
    };
    // A second word can settle what the first leaves open: "Саша" alone is Unknown, "Саша
    // Смирнова" is Female. The ending alone is not enough either, as "Никита" ends in "а" and is
    // Male. Latin names, an e-mail address and an empty name stay Unknown.
    const Case cases[] = {
        {"Анна", ActorGender::Female},          {"Анна Петрова", ActorGender::Female},
        {"Иван", ActorGender::Male},            {"Никита", ActorGender::Male},
        {"Никита Сергеевич", ActorGender::Male}, {"Саша", ActorGender::Unknown},
        {"Саша Смирнова", ActorGender::Female}, {"Женя Ковалевский", ActorGender::Male},
        {"Игорь", ActorGender::Unknown},         {"Любовь Андреевна", ActorGender::Female},
        {"John Smith", ActorGender::Unknown},   {"", ActorGender::Unknown},
        {"anna@example.ru", ActorGender::Unknown},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(guessActorGender(QString::fromUtf8(c.name)), c.gender);
    }
}

TEST(ActorGenderTest, VerbFormsFollowTheGender)
{
    EXPECT_EQ(verbForActor(QStringLiteral("добавил"), ActorGender::Male), QStringLiteral("добавил"));
    EXPECT_EQ(verbForActor(QStringLiteral("добавил"), ActorGender::Female), QStringLiteral("добавила"));
    EXPECT_EQ(verbForActor(QStringLiteral("добавил"), ActorGender::Unknown), QStringLiteral("добавил(а)"));
    // The feminine is not always the masculine plus "а": here "ё" turns to "е" and "ла" is added,
    // and the Unknown form brackets "ла".
    EXPECT_EQ(verbForActor(QStringLiteral("перенёс"), ActorGender::Female), QStringLiteral("перенесла"));
    EXPECT_EQ(verbForActor(QStringLiteral("перенёс"), ActorGender::Unknown), QStringLiteral("перенёс(ла)"));
}

TEST(RussianPluralTest, ChoosesTheFormByTheLastDigits)
{
    const QString one = QStringLiteral("день"), few = QStringLiteral("дня"), many = QStringLiteral("дней");
    // The last two digits go before the last one: 11, 12, 14, 111 and 112 take the "many" form,
    // while 21 and 101 follow 1 and 22 and 122 follow 2.
    const std::pair<int, QString> cases[] = {{0, many},   {1, one},   {2, few},    {4, few},   {5, many},
                                             {11, many},  {12, many}, {14, many},  {21, one},  {22, few},
                                             {101, one},  {111, many}, {112, many}, {122, few}};
    for (const auto& [count, form] : cases) {
        SCOPED_TRACE(count);
        EXPECT_EQ(russianPlural(count, one, few, many), form);
    }
}

} // namespace
} // namespace korvane
