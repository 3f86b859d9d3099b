#include "features/tasks/presentation/wrapped_text.h"

#include <QPainter>
#include <QTextOption>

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
    m_heights.clear();
    updateGeometry();
    update();
}

void WrappedText::setColour(const QColor& colour)
{
    if (colour == m_colour)
        return;
    m_colour = colour;
    update();
}

void WrappedText::setAccents(const QList<Accent>& accents, const QColor& colour)
{
    m_accents = accents;
    m_accentColour = colour;
    update();
}

void WrappedText::setStrikeOut(bool strikeOut)
{
    if (m_font.strikeOut() == strikeOut)
        return;
    m_font.setStrikeOut(strikeOut);
    m_heights.clear();
    updateGeometry();
    update();
}

int WrappedText::layoutAt(int width, QTextLayout& layout) const
{
    QTextOption option;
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
        line.setLineWidth(std::max(1, width));
        line.setPosition(QPointF(0, y));
        y += line.height();
    }
    layout.endLayout();
    return int(std::ceil(y));
}

int WrappedText::heightForWidth(int width) const
{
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
    const int width = std::min(QFontMetrics(m_font).horizontalAdvance(m_text) + 2, 480);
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
    QTextLayout layout;
    layoutAt(width(), layout);
    layout.draw(&painter, QPointF(0, 0));
}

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
            at += matched - 1;
        }
    }
    return accents;
}

} // namespace korvane
