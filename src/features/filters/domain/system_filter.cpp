/*
 * Keeps the built-in filters as a constant table of title, query text and colour. The table is
 * built on the first call, and later calls return a reference to the same list.
 */
#include "features/filters/domain/system_filter.h"

namespace korvane {

const QList<SystemFilter>& systemFilters()
{
    using Token = SystemFilterColorToken;
    // Each entry takes its colour from one source: a theme token, or, where the token is
    // `nullopt`, the ARGB value after it.
    static const QList<SystemFilter> filters{
        {QStringLiteral("Назначено мне"), QStringLiteral("исполнитель:я выполнено:нет"), Token::Info},
        {QStringLiteral("Дедлайн сегодня"), QStringLiteral("дедлайн:сегодня выполнено:нет"), Token::Danger},
        {QStringLiteral("Приоритет 1"), QStringLiteral("п1"), std::nullopt, 0xFFF0635E},
        {QStringLiteral("Приоритет 2"), QStringLiteral("п2"), std::nullopt, 0xFFFFB84D},
        {QStringLiteral("Приоритет 3"), QStringLiteral("п3"), std::nullopt, 0xFF4D8DFF},
        {QStringLiteral("Приоритет 4"), QStringLiteral("п4"), std::nullopt, 0xFF8A8A8A},
        {QStringLiteral("Посмотреть все"), QStringLiteral("выполнено:нет"), Token::Success},
        {QStringLiteral("Нет срока выполнения"), QStringLiteral("без-даты"), Token::Warning},
    };
    return filters;
}

} // namespace korvane
