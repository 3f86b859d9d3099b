/*
 * Maps each display choice to its stored name and its Russian label, and a name back to its
 * choice. One table per enum holds both texts, and textsOf() picks the table at compile time, so
 * each lookup is written once as a template. An enumerator's number is its row index in both
 * directions, so the rows must match the header's enumerators in order and number.
 */
#include "features/display/domain/display_choices.h"

#include <array>
#include <type_traits>
#include <utility>

namespace korvane {

namespace {

struct ChoiceText
{
    // Goes into the saved options, so renaming it makes stored records fall back to the default
    // for that choice. The label is display text only.
    const char* name;
    const char* label;
};

constexpr std::array kLayouts{ChoiceText{"list", "Список"}, ChoiceText{"board", "Доска"},
                              ChoiceText{"calendar", "Календарь"}};
constexpr std::array kGroupBys{ChoiceText{"none", "Нет"}, ChoiceText{"priority", "Приоритет"},
                               ChoiceText{"dueDate", "Срок"}, ChoiceText{"project", "Проект"},
                               ChoiceText{"label", "Метка"}};
constexpr std::array kSortBys{ChoiceText{"manual", "Вручную"}, ChoiceText{"smart", "Умная"},
                              ChoiceText{"name", "Название"}, ChoiceText{"dueDate", "Срок"},
                              ChoiceText{"priority", "Приоритет"}, ChoiceText{"createdAt", "Дата создания"}};
// Names need to be unique only within one table: "none" is row 4 here but row 0 in kGroupBys, just
// as the two None enumerators are 4 and 0.
constexpr std::array kDueFilters{ChoiceText{"all", "Все"}, ChoiceText{"today", "Сегодня"},
                                 ChoiceText{"overdue", "Просрочено"}, ChoiceText{"week", "Неделя"},
                                 ChoiceText{"none", "Без срока"}};
// P1 to P4 sit in rows 1 to 4, and the priority filter compares a task's priority with that same
// number.
constexpr std::array kPriorityFilters{ChoiceText{"all", "Все"}, ChoiceText{"p1", "P1"}, ChoiceText{"p2", "P2"},
                                      ChoiceText{"p3", "P3"}, ChoiceText{"p4", "P4"}};

// A new choice enum needs its own branch before the last else, which would otherwise give it the
// priority texts.
template<typename Choice>
constexpr const auto& textsOf()
{
    if constexpr (std::is_same_v<Choice, DisplayLayout>)
        return kLayouts;
    else if constexpr (std::is_same_v<Choice, DisplayGroupBy>)
        return kGroupBys;
    else if constexpr (std::is_same_v<Choice, DisplaySortBy>)
        return kSortBys;
    else if constexpr (std::is_same_v<Choice, DisplayDueFilter>)
        return kDueFilters;
    else
        return kPriorityFilters;
}

// The value must be a declared enumerator, as its number indexes the table unchecked.
template<typename Choice>
QString nameOf(Choice value)
{
    return QString::fromLatin1(textsOf<Choice>()[std::size_t(value)].name);
}

// The labels are Cyrillic and need UTF-8, while the names are plain ASCII.
template<typename Choice>
QString labelOf(Choice value)
{
    return QString::fromUtf8(textsOf<Choice>()[std::size_t(value)].label);
}

} // namespace

template<typename Choice>
std::optional<Choice> displayChoiceFromName(const QString& name)
{
    const auto& texts = textsOf<Choice>();
    for (std::size_t i = 0; i < texts.size(); ++i) {
        // The comparison is case-sensitive: for DisplaySortBy, "dueDate" matches at index 3 and
        // becomes DueDate, while "duedate" finds nothing.
        if (name == QLatin1String(texts[i].name))
            return Choice(i);
    }
    return std::nullopt;
}

// The template's body is visible only here, so each choice type used elsewhere must be
// instantiated; one left out fails at link time.
template std::optional<DisplayLayout> displayChoiceFromName<DisplayLayout>(const QString&);
template std::optional<DisplayGroupBy> displayChoiceFromName<DisplayGroupBy>(const QString&);
template std::optional<DisplaySortBy> displayChoiceFromName<DisplaySortBy>(const QString&);
template std::optional<DisplayDueFilter> displayChoiceFromName<DisplayDueFilter>(const QString&);
template std::optional<DisplayPriorityFilter> displayChoiceFromName<DisplayPriorityFilter>(const QString&);

QString displayChoiceName(DisplayLayout value) { return nameOf(value); }
QString displayChoiceName(DisplayGroupBy value) { return nameOf(value); }
QString displayChoiceName(DisplaySortBy value) { return nameOf(value); }
QString displayChoiceName(DisplayDueFilter value) { return nameOf(value); }
QString displayChoiceName(DisplayPriorityFilter value) { return nameOf(value); }

QString displayChoiceLabel(DisplayLayout value) { return labelOf(value); }
QString displayChoiceLabel(DisplayGroupBy value) { return labelOf(value); }
QString displayChoiceLabel(DisplaySortBy value) { return labelOf(value); }
QString displayChoiceLabel(DisplayDueFilter value) { return labelOf(value); }
QString displayChoiceLabel(DisplayPriorityFilter value) { return labelOf(value); }

} // namespace korvane
