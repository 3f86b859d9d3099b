/*
 * Derives an avatar's fill colour and its initials from plain text. The colour is the text's hash
 * reduced to an index into a fixed palette, while the initials come from the name alone. Nothing
 * is stored, so equal input gives equal output.
 */
#include "features/tasks/domain/member_avatar_style.h"

#include <QRegularExpression>
#include <QStringList>

#include <algorithm>
#include <array>

namespace korvane {

quint32 memberTextHash(const QString& text)
{
    // Jenkins' one-at-a-time over UTF-16 code units, kept to 30 bits, never 0.
    quint32 h = 0;
    for (const QChar unit : text) {
        h += unit.unicode();
        h += h << 10;
        h ^= h >> 6;
    }
    h += h << 3;
    h ^= h >> 11;
    h += h << 15;
    h &= 0x3FFFFFFFu;
    return h == 0 ? 1 : h;
}

quint32 memberAvatarArgb(const QString& name, const QString& seed)
{
    // The order and number of entries are part of the result: changing either gives existing
    // members other colours.
    static constexpr std::array<quint32, 8> kColors{0xFFF0635E, 0xFFFF8A4D, 0xFFFFB84D, 0xFF2BB673,
                                                    0xFF4D8DFF, 0xFFA978FF, 0xFFFF7AB8, 0xFF8A8A8A};
    const QString& text = seed.isEmpty() ? name : seed;
    return kColors[memberTextHash(text) % kColors.size()];
}

QString memberInitials(const QString& name)
{
    const QString trimmed = name.trimmed();
    if (trimmed.isEmpty())
        return QStringLiteral("?");
    static const QRegularExpression spaces(QStringLiteral("\\s+"));
    // Words are read from their first letter or digit: "Сергей (прораб)" is "СП".
    QStringList words;
    for (const QString& word : trimmed.split(spaces)) {
        // A word without a letter or digit is dropped, so "Анна - Петрова" gives "АП".
        const auto first = std::find_if(word.begin(), word.end(), [](QChar c) { return c.isLetterOrNumber(); });
        if (first != word.end())
            words << word.mid(first - word.begin());
    }
    // A name of punctuation alone, such as "(!)", falls back to its first character.
    if (words.isEmpty())
        return trimmed.left(1).toUpper();
    if (words.size() >= 2)
        return (words.at(0).left(1) + words.at(1).left(1)).toUpper();
    return words.at(0).left(2).toUpper();
}

} // namespace korvane
