/*
 * Checks which words of a quick add line are painted and how. Each test attaches a highlighter to
 * a plain QTextDocument, without a widget, and reads the format ranges from the layout of the
 * first block. The colours come from the application-wide theme, so the last test switches it and
 * puts it back.
 */
#include "features/quick_add/presentation/quick_add_highlighter.h"
#include "shared/theme/app_colors.h"
#include "shared/theme/app_theme.h"

#include <QApplication>

#include <QTextBlock>
#include <QTextDocument>
#include <QTextLayout>

#include <gtest/gtest.h>

namespace korvane {
namespace {

// The painted stretches of a one-line document: (text, colour).
QList<std::pair<QString, QColor>> paintedIn(const QString& line)
{
    // The document must outlive the highlighter that works on it; as locals they are destroyed in
    // reverse order, highlighter first.
    QTextDocument document(line);
    QuickAddHighlighter highlighter(&document);
    highlighter.rehighlight();
    QList<std::pair<QString, QColor>> painted;
    for (const QTextLayout::FormatRange& range : document.firstBlock().layout()->formats()) {
        // Ranges without a foreground of their own are left out, so only coloured words are
        // compared.
        if (range.format.hasProperty(QTextFormat::ForegroundBrush))
            painted.append({line.mid(range.start, range.length), range.format.foreground().color()});
    }
    return painted;
}

TEST(QuickAddHighlighter, PaintsEachRecognisedWordInItsKindsColour)
{
    const QColor date = AppColors::accent();
    const QColor project = AppColors::info();
    // The label colour is a fixed value, while the other four are taken from the theme.
    const QColor label = QColor::fromRgba(0xFFA978FF);
    const QColor priority = AppColors::warning();
    const QColor recurrence = AppColors::success();
    // Without «до», the day and the time are two stretches; with it, the phrase is painted as one.
    // A project and its section also form one stretch, and near misses such as "p5" stay plain.
    const struct
    {
        const char* line;
        QList<std::pair<QString, QColor>> painted;
    } cases[] = {
        {"Позвонить маме завтра 18:00", {{QStringLiteral("завтра"), date}, {QStringLiteral("18:00"), date}}},
        {"Отчёт до завтра 18:00", {{QStringLiteral("до завтра 18:00"), date}}},
        {"Идея #Работа/Идеи", {{QStringLiteral("#Работа/Идеи"), project}}},
        {"Купить хлеб @дом p1", {{QStringLiteral("@дом"), label}, {QStringLiteral("p1"), priority}}},
        {"Спортзал каждый пн", {{QStringLiteral("каждый пн"), recurrence}}},
        {"Обычные слова без примет", {}},
        {"p5 /5 +7", {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.line);
        const auto painted = paintedIn(QString::fromUtf8(c.line));
        // Stops the test when the counts differ, because the loop below indexes both lists by the
        // same number.
        ASSERT_EQ(painted.size(), c.painted.size());
        for (int i = 0; i < painted.size(); ++i) {
            EXPECT_EQ(painted.at(i).first, c.painted.at(i).first);
            // QColor equality also compares alpha and colour model, so only the RGB values are
            // matched.
            EXPECT_EQ(painted.at(i).second.rgb(), c.painted.at(i).second.rgb());
        }
    }
}

TEST(QuickAddHighlighter, PaintsBoldOnAFaintBackgroundOfTheSameColour)
{
    QTextDocument document(QStringLiteral("Встреча #Работа"));
    QuickAddHighlighter highlighter(&document);
    highlighter.rehighlight();
    const auto formats = document.firstBlock().layout()->formats();
    ASSERT_EQ(formats.size(), 1);
    const QTextCharFormat& format = formats.first().format;
    EXPECT_EQ(format.fontWeight(), 600);
    // The two brushes differ in alpha, which rgb() leaves out; the next check covers it.
    EXPECT_EQ(format.background().color().rgb(), format.foreground().color().rgb());
    // An alpha of 0.2 is 51 of 255, and the tolerance leaves room for rounding.
    EXPECT_NEAR(format.background().color().alphaF(), 0.2, 0.01);
}

TEST(QuickAddHighlighter, TakesTheNewColoursWhenTheThemeChanges)
{
    // Sets a known starting theme, since the theme is global and may have been changed by an
    // earlier test.
    applyAppTheme(AppBrightness::Dark, std::nullopt);
    QTextDocument document(QStringLiteral("Позвонить завтра"));
    QuickAddHighlighter highlighter(&document);
    highlighter.rehighlight();
    // Reads the layout afresh on each call. An unpainted line gives an invalid colour, so the
    // comparison fails without reading an empty list.
    const auto dateColour = [&document] {
        const auto formats = document.firstBlock().layout()->formats();
        return formats.isEmpty() ? QColor() : formats.first().format.foreground().color();
    };
    const QColor before = AppColors::accent();
    ASSERT_EQ(dateColour().rgb(), before.rgb());

    applyAppTheme(AppBrightness::Light, QColor::fromRgba(0xFF2BB673));
    // Makes sure the accent really moved; otherwise the next check would pass with the old colour
    // still in place.
    ASSERT_NE(AppColors::accent().rgb(), before.rgb());
    // There is no rehighlight call after the switch, so the highlighter has to repaint by itself.
    EXPECT_EQ(dateColour().rgb(), AppColors::accent().rgb());

    applyAppTheme(AppBrightness::Dark, std::nullopt);
    // Clears the application's style sheet so that it does not reach later tests.
    qApp->setStyleSheet(QString());
}

} // namespace
} // namespace korvane
