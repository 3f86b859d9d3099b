/*
 * Checks the one-line title field as a widget: its painting, its keys, pasted text and its height.
 * The painting test types a line and compares the layout's formats with what the highlight rules
 * return for the same text, so the field and the rules cannot drift apart. The others send key
 * events and pasted data, or change the font after construction.
 */
#include "features/quick_add/presentation/quick_add_title_field.h"

#include "features/quick_add/domain/quick_add_highlight_rules.h"
#include "features/quick_add/presentation/quick_add_highlighter.h"

#include <QMimeData>
#include <QSignalSpy>
#include <QTest>
#include <QTextBlock>
#include <QTextLayout>

#include <gtest/gtest.h>

namespace korvane {

namespace {

// The painted stretches of the first line: "start-end" with the colour's name.
QStringList paintedRanges(QuickAddTitleField& field)
{
    QStringList painted;
    // Writes the end as start plus length, the form in which the rules give their ranges, so both
    // sides compare as plain strings.
    for (const QTextLayout::FormatRange& range : field.document()->firstBlock().layout()->formats())
        painted << QStringLiteral("%1-%2 %3").arg(range.start).arg(range.start + range.length).arg(range.format.foreground().color().name());
    return painted;
}

} // namespace

TEST(QuickAddTitleFieldTest, PaintsWhatTheRulesRecogniseAsItIsTyped)
{
    QuickAddTitleField field(false);
    field.show();
    for (const QString& line : {QStringLiteral("Купить хлеб завтра p1"), QStringLiteral("Отчёт #Работа @дом"),
                                QStringLiteral("Просто слова")}) {
        SCOPED_TRACE(line.toStdString());
        // The field is reused for all the lines, so formats left from the previous text would show
        // up in the comparison.
        field.clear();
        for (const QChar c : line) // typed one character at a time
            field.insertPlainText(QString(c));
        // Built from the rules and not written out by hand; a change in the rules needs no edit
        // here.
        QStringList expected;
        for (const QuickAddHighlightRange& range : QuickAddHighlightRules::ranges(line))
            expected << QStringLiteral("%1-%2 %3").arg(range.start).arg(range.end).arg(QuickAddHighlighter::colourOf(range.kind).name());
        EXPECT_EQ(paintedRanges(field), expected);
    }
    // Guards against an empty success: if the rules recognised nothing, both lists would be empty
    // and still match.
    EXPECT_FALSE(QuickAddHighlightRules::ranges(QStringLiteral("Купить хлеб завтра p1")).empty());
}

TEST(QuickAddTitleFieldTest, EnterSubmitsAndNeverBreaksTheLine)
{
    QuickAddTitleField field(true);
    QSignalSpy submitted(&field, &QuickAddTitleField::submitted);
    field.setText(QStringLiteral("Задача"));
    QTest::keyClick(&field, Qt::Key_Return);
    QTest::keyClick(&field, Qt::Key_Enter, Qt::KeypadModifier);
    QTest::keyClick(&field, Qt::Key_Return, Qt::ControlModifier);
    QTest::keyClick(&field, Qt::Key_Return, Qt::ShiftModifier);
    // Four presses give three signals, and the text shows that none of the four inserted a line
    // break.
    EXPECT_EQ(submitted.count(), 3);
    EXPECT_EQ(field.text(), QStringLiteral("Задача"));

    QMimeData pasted;
    pasted.setText(QStringLiteral(" раз\nдва\r\nтри"));
    field.insertFromMimeData(&pasted);
    // The paste lands at the end of the text. Each line break becomes one space, and "\r\n" counts
    // as a single break, not two.
    EXPECT_EQ(field.text(), QStringLiteral("Задача раз два три"));
}

// An empty field shows only its placeholder: a font set after construction must
// still give it the height of a line in that font.
TEST(QuickAddTitleFieldTest, AnEmptyFieldTakesTheHeightOfAFontSetLater)
{
    // The height is worked out for a wrapping and for a single-line field, so both must follow the
    // new font.
    for (const bool wrap : {false, true}) {
        SCOPED_TRACE(wrap);
        QuickAddTitleField field(wrap);
        field.setPlaceholderText(QStringLiteral("Название задачи"));
        QFont big = field.font();
        big.setPixelSize(24);
        field.setFont(big);
        // A lower bound only, because margins may add to the line's height. The size hint must
        // agree, or a layout could squeeze the field again.
        EXPECT_GE(field.height(), QFontMetrics(big).lineSpacing());
        EXPECT_GE(field.sizeHint().height(), QFontMetrics(big).lineSpacing());
    }
}

} // namespace korvane
