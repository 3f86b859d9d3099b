/*
 * Draws a text that wraps to the widget's width and answers size questions for it. The setters
 * change the text, font or accents, drop the kept measurements through forgetLayouts, and then ask
 * for a new size and a repaint. heightForWidth, sizeHint and paintEvent first try the one
 * unbounded layout that oneLine builds on demand. Only when the text does not fit there do they
 * run layoutAt for a given width. mentionAccents stands apart: it finds the ranges that a caller
 * can pass to setAccents.
 */
#include "features/tasks/presentation/wrapped_text.h"

#include <QPainter>
#include <QTextOption>

#include <algorithm>
#include <cmath>

namespace korvane {

WrappedText::WrappedText(const QString& text, const QFont& font, const QColor& colour, QWidget* parent)
    : QWidget(parent)
    , m_text(text)
    , m_font(font)
    , m_colour(colour)
{
    QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
}

void WrappedText::setText(const QString& text)
{
    if (text == m_text)
        return;
    m_text = text;
    // The kept measurements must go before updateGeometry, or the size questions that follow would
    // be answered from the old text.
    forgetLayouts();
    updateGeometry();
    update();
}

// The text colour is only the painter's pen and no part of a layout, so the measurements stay
// valid and a repaint is enough.
void WrappedText::setColour(const QColor& colour)
{
    if (colour == m_colour)
        return;
    m_colour = colour;
    update();
}

void WrappedText::setAccents(const QList<Accent>& accents, const QColor& colour)
{
    // The four-iterator form of std::equal also compares lengths, so a list that merely begins
    // with the old ranges counts as changed.
    const bool sameRanges = std::equal(accents.cbegin(), accents.cend(), m_accents.cbegin(), m_accents.cend(),
                                       [](const Accent& a, const Accent& b) { return a.start == b.start && a.length == b.length; });
    if (sameRanges && colour == m_accentColour)
        return;
    m_accents = accents;
    m_accentColour = colour;
    // Accents are semi-bold, so they change the text's width; their colour is part of
    // the kept layout.
    forgetLayouts();
    updateGeometry();
    update();
}

void WrappedText::setStrikeOut(bool strikeOut)
{
    if (m_font.strikeOut() == strikeOut)
        return;
    m_font.setStrikeOut(strikeOut);
    forgetLayouts();
    updateGeometry();
    update();
}

int WrappedText::layoutAt(int width, QTextLayout& layout) const
{
    QTextOption option;
    // Breaks between words where possible, and inside a word that is wider than the line.
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    layout.setText(m_text);
    layout.setFont(m_font);
    layout.setTextOption(option);
    QList<QTextLayout::FormatRange> formats;
    for (const Accent& accent : m_accents) {
        QTextLayout::FormatRange range;
        range.start = accent.start;
        range.length = accent.length;
        range.format.setForeground(m_accentColour);
        range.format.setFontWeight(QFont::DemiBold);
        formats << range;
    }
    layout.setFormats(formats);
    layout.beginLayout();
    qreal y = 0;
    while (true) {
        QTextLine line = layout.createLine();
        if (!line.isValid())
            break;
        // A widget not yet sized may ask with width 0 or less; one pixel is the smallest width
        // laid out.
        line.setLineWidth(std::max(1, width));
        line.setPosition(QPointF(0, y));
        y += line.height();
    }
    layout.endLayout();
    return int(std::ceil(y));
}

void WrappedText::forgetLayouts()
{
    m_heights.clear();
    m_oneLine.reset();
    m_oneLineWidth = 0;
    m_oneLineHeight = 0;
    m_oneLineOnly = false;
}

// Builds the unbounded layout on first use and fills the three values measured from it. The
// reference holds only until the next forgetLayouts, which destroys the layout.
const QTextLayout& WrappedText::oneLine() const
{
    if (!m_oneLine) {
        m_oneLine = std::make_unique<QTextLayout>();
        // As wide as any text gets: the lines break only where the text does.
        constexpr int kUnbounded = 1 << 20;
        m_oneLineHeight = layoutAt(kUnbounded, *m_oneLine);
        // A right-to-left line would stand at the far end of that width.
        m_oneLineOnly = m_oneLine->lineCount() <= 1 && !m_text.isRightToLeft();
        m_oneLineWidth = m_oneLine->lineCount() == 0 ? 0 : int(std::ceil(m_oneLine->lineAt(0).naturalTextWidth()));
    }
    return *m_oneLine;
}

bool WrappedText::fitsOnOneLine(int width) const
{
    // Called for its side effect: m_oneLineOnly and m_oneLineWidth mean nothing until the layout
    // exists.
    oneLine();
    return m_oneLineOnly && std::max(1, width) >= m_oneLineWidth;
}

int WrappedText::heightForWidth(int width) const
{
    // A line that fits breaks nowhere: its height is the same at every such width.
    if (fitsOnOneLine(width))
        return m_oneLineHeight;
    const auto found = m_heights.constFind(width);
    if (found != m_heights.cend())
        return *found;
    QTextLayout layout;
    const int height = layoutAt(width, layout);
    m_heights.insert(width, height);
    return height;
}

QSize WrappedText::sizeHint() const
{
    oneLine();
    // Two pixels of slack, up to a cap of 480: a 300 pixel line asks for 302, a 900 pixel one for
    // 480 and the height it wraps to there.
    const int width = std::min(m_oneLineWidth + 2, 480);
    return {width, heightForWidth(width)};
}

QSize WrappedText::minimumSizeHint() const
{
    return {40, QFontMetrics(m_font).height()};
}

void WrappedText::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setPen(m_colour);
    if (fitsOnOneLine(width())) {
        oneLine().draw(&painter, QPointF(0, 0));
        return;
    }
    // Only heights are kept for wrapped widths, so a wrapped text is laid out again on each paint.
    QTextLayout layout;
    layoutAt(width(), layout);
    layout.draw(&painter, QPointF(0, 0));
}

// At each "@" the longest matching label wins. With the labels "Ann" and "Ann Lee", "@ann lee"
// gives one range of 8 characters, the "@" included. Empty labels are passed over, since they
// would match after any "@".
QList<WrappedText::Accent> mentionAccents(const QString& body, const QStringList& labels)
{
    QList<WrappedText::Accent> accents;
    const QString lowered = body.toLower();
    for (int at = 0; at < body.size(); ++at) {
        if (body.at(at) != QLatin1Char('@'))
            continue;
        int matched = 0;
        for (const QString& label : labels) {
            if (!label.isEmpty() && lowered.mid(at + 1, label.size()) == label.toLower())
                matched = std::max<int>(matched, int(label.size()) + 1);
        }
        if (matched > 0) {
            accents.append({at, matched});
            // The loop's own increment adds the last step, so the search goes on right after the
            // match and ranges never overlap.
            at += matched - 1;
        }
    }
    return accents;
}

} // namespace korvane
