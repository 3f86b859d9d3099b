#include "features/display/domain/lower_case_units.h"

#include <QRandomGenerator>

#include <gtest/gtest.h>

using namespace korvane;

namespace {

QString lowered(const QString& text)
{
    std::u16string out = u"до"; // appends after what is there
    appendLowerCase(out, text);
    return QString::fromUtf16(out.data() + 2, qsizetype(out.size()) - 2);
}

// The short path for ASCII and Cyrillic hands over to the general one at any other
// unit, anywhere in the text: the result is always QString::toLower's.
TEST(LowerCaseUnits, EqualsQtLowerCaseForEveryScriptAndPlace)
{
    const QStringList texts{QString(),
                            QStringLiteral("Позвонить МАМЕ"),
                            QStringLiteral("ЁЛКА Ѐ Џ ѐ џ"),
                            QStringLiteral("Straße ẞ"),
                            QStringLiteral("Купить ΖΉΤΑ и ещё"),
                            QStringLiteral("İz"),
                            QStringLiteral("Отчёт İ в конце"),
                            QString::fromUtf8("План \xF0\x90\x90\x80 и \xF0\x9F\x99\x82 ВСЁ"),
                            QStringLiteral("A") + QChar(0) + QStringLiteral("B"),
                            QStringLiteral("Ӑ Ґ Ѡ Ԁ"),
                            // The edges of the short path's ranges, eight units at a time and past.
                            QString::fromUtf16(u"@AZ[`az{\u007F\u0080\u03FF\u0400\u040F\u0410\u042F\u0430\u044F\u0450\u045F\u0460")};
    for (const QString& text : texts)
        EXPECT_EQ(lowered(text), text.toLower()) << text.toStdString();

    // Random mixes of the short path's letters and others.
    const QStringList alphabet{"a", "Z", "9", " ", "_", "А", "я", "Ё", "ё", "Ѐ", "џ", "Џ", "Ω", "ω", "ß", "ẞ", "İ",
                               "Ӑ", "Ґ", QString::fromUtf8("\xF0\x90\x90\x80"), QString(QChar(0))};
    QRandomGenerator random(11);
    for (int round = 0; round < 500; ++round) {
        // Every other text of the short path's letters alone (the first twelve).
        const int letters = round % 2 == 0 ? 12 : int(alphabet.size());
        QString text;
        for (int n = random.bounded(40); n > 0; --n)
            text += alphabet.at(random.bounded(letters));
        ASSERT_EQ(lowered(text), text.toLower()) << text.toStdString();
    }
}

} // namespace
