/*
 * Compares a wrapped-text widget with a QTextLayout built anew for the same text, font and width:
 * same height, same pixels. laidOutHeight is the reference for both, since paintedFromScratch
 * draws the layout that laidOutHeight has filled. The two measuring tests put several questions to
 * one widget, so an answer kept from an earlier width, text or font would show up as a mismatch.
 * The painting test sizes the widget by its own heightForWidth before rendering it.
 */
#include "features/tasks/presentation/wrapped_text.h"
#include "shared/theme/app_text_styles.h"

#include <QImage>
#include <QPainter>
#include <QTextLayout>

#include <gtest/gtest.h>

#include <cmath>

namespace korvane {
namespace {

using Accents = QList<WrappedText::Accent>;

// The text laid out from scratch at `width`, as a fresh layout does it.
int laidOutHeight(QTextLayout& layout, const QString& text, const QFont& font, int width, const Accents& accents = {})
{
    QTextOption option;
    // A word wider than the line is broken inside, so even a width of 1 can be laid out.
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    layout.setText(text);
    layout.setFont(font);
    layout.setTextOption(option);
    QList<QTextLayout::FormatRange> formats;
    for (const WrappedText::Accent& accent : accents) {
        QTextLayout::FormatRange range;
        range.start = accent.start;
        range.length = accent.length;
        range.format.setForeground(Qt::red);
        // The colour leaves the measure alone, but the heavier weight can widen the glyphs and so
        // move the line breaks.
        range.format.setFontWeight(QFont::DemiBold);
        formats << range;
    }
    // The formats go in before the lines are made, because the weight takes part in breaking them.
    layout.setFormats(formats);
    layout.beginLayout();
    qreal y = 0;
    // An empty text still gets its first line, so its height is that of one line, not zero.
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
        // The empty text asks for width 0 (natural / 2), which is raised to 1 here.
        line.setLineWidth(std::max(1, width));
        line.setPosition(QPointF(0, y));
        y += line.height();
    }
    layout.endLayout();
    // A part of a pixel takes a whole one: 33.2 gives 34.
    return int(std::ceil(y));
}

int laidOutHeight(const QString& text, const QFont& font, int width, const Accents& accents = {})
{
    QTextLayout layout;
    return laidOutHeight(layout, text, font, width, accents);
}

QImage painted(WrappedText& text)
{
    QImage image(text.size(), QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    // DrawChildren without the window background keeps the image transparent where there is no
    // ink, as in the image made from scratch.
    text.render(&image, {}, {}, QWidget::DrawChildren);
    return image;
}

QImage paintedFromScratch(const QString& text, const QFont& font, const QSize& size)
{
    QImage image(size, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    // White is also the colour the tests give the widget; another pen would make every inked pixel
    // differ.
    painter.setPen(Qt::white);
    QTextLayout layout;
    // Called for the lines it leaves in the layout; the height it returns is not needed, as the
    // image has the widget's size.
    laidOutHeight(layout, text, font, size.width());
    layout.draw(&painter, QPointF(0, 0));
    return image;
}

// Asked in turn at widths it fits in and widths that break it, the text answers
// each as a fresh layout would, whatever it was asked before.
TEST(WrappedTextTest, EveryWidthGetsTheHeightOfAFreshLayout)
{
    const QFont font = AppTextStyles::body().font;
    // The line separator U+2028 forces a second line even at 2000 pixels, and the Hebrew text runs
    // right to left.
    const QStringList texts{
        QStringLiteral("Свести выручку"),
        QStringLiteral("Комментарий: цифры за квартал сверены, жду подтверждения от бухгалтерии до пятницы."),
        QStringLiteral("Первая строка\u2028вторая"),
        QStringLiteral("שלום עולם, זה טקסט ארוך מעט"),
        QString(),
    };
    for (const QString& body : texts) {
        WrappedText text(body, font, Qt::white);
        const int natural = QFontMetrics(font).horizontalAdvance(body);
        // Wide and narrow widths alternate, with steps around the natural width where one line
        // turns into two; 2000 comes again after 1, so a height kept from the narrow layout would
        // be caught.
        const int widths[] = {2000, natural + 1, natural, std::max(1, natural - 20), 60, 1, 2000, natural / 2};
        for (int width : widths)
            EXPECT_EQ(text.heightForWidth(width), laidOutHeight(body, font, width)) << body.toStdString() << " at " << width;
        // The width of the hint is taken as given, and its height must suit that width.
        EXPECT_EQ(text.sizeHint().height(), laidOutHeight(body, font, text.sizeHint().width())) << body.toStdString();
    }
}

// A new text, a struck-out font or semi-bold mentions measure anew.
TEST(WrappedTextTest, AChangeOfTextFontOrAccentsMeasuresAnew)
{
    QFont font = AppTextStyles::body().font;
    const QString shortText = QStringLiteral("Коротко");
    const QString longText = QStringLiteral("@Анна Петрова, посмотри, пожалуйста, таблицу с цифрами за третий квартал");
    WrappedText text(shortText, font, Qt::white);
    constexpr int kWidth = 160;
    EXPECT_EQ(text.heightForWidth(kWidth), laidOutHeight(shortText, font, kWidth));
    EXPECT_EQ(text.heightForWidth(2000), laidOutHeight(shortText, font, 2000));

    text.setText(longText);
    EXPECT_EQ(text.heightForWidth(kWidth), laidOutHeight(longText, font, kWidth));
    // Proves that the long text really wraps at 160, so the height checks here are not all about a
    // single line.
    EXPECT_GT(text.heightForWidth(kWidth), text.heightForWidth(2000));
    const int plainWidth = text.sizeHint().width();

    // Thirteen characters from the start cover the whole mention, "@Анна Петрова".
    const Accents accents{{0, 13}};
    text.setAccents(accents, Qt::red);
    EXPECT_EQ(text.heightForWidth(kWidth), laidOutHeight(longText, font, kWidth, accents));
    QTextLayout accented;
    laidOutHeight(accented, longText, font, 100'000, accents);
    EXPECT_EQ(text.sizeHint().width(), std::min(480, int(std::ceil(accented.lineAt(0).naturalTextWidth())) + 2));
    // Equal widths are allowed, since both hints may already stand at the limit of 480.
    EXPECT_GE(text.sizeHint().width(), plainWidth);

    text.setStrikeOut(true);
    // The reference measures with this local font, so it has to be struck out along with the
    // widget.
    font.setStrikeOut(true);
    EXPECT_EQ(text.heightForWidth(kWidth), laidOutHeight(longText, font, kWidth, accents));
}

// What it paints is what a fresh layout at its width paints: a line that fits, one
// that wraps, and a right-to-left line that stands at its own edge.
TEST(WrappedTextTest, PaintsWhatAFreshLayoutPaints)
{
    const QFont font = AppTextStyles::body().font;
    const struct
    {
        QString text;
        int width;
    } cases[] = {
        {QStringLiteral("Свести выручку по регионам"), 400},
        {QStringLiteral("Свести выручку по регионам и отправить бухгалтерии"), 120},
        {QStringLiteral("שלום עולם"), 300},
    };
    for (const auto& c : cases) {
        WrappedText text(c.text, font, Qt::white);
        text.resize(c.width, text.heightForWidth(c.width));
        const QImage image = painted(text);
        EXPECT_EQ(image, paintedFromScratch(c.text, font, text.size())) << c.text.toStdString();
        // Two blank images would also be equal, so at least one pixel must have ink.
        bool inked = false;
        for (int y = 0; y < image.height() && !inked; ++y) {
            for (int x = 0; x < image.width() && !inked; ++x)
                inked = qAlpha(image.pixel(x, y)) != 0;
        }
        EXPECT_TRUE(inked) << c.text.toStdString();
    }
}

} // namespace
} // namespace korvane
