/*
 * Breaks a text into lines with QTextLayout and gives them to the label joined by newlines, with
 * the label's own wrapping off. Both heightForWidth and resizeEvent take their lines from
 * linesFor, so the height reserved and the lines shown agree for the same width.
 */
#include "shared/widgets/clamped_text_label.h"

#include <QResizeEvent>
#include <QTextLayout>

namespace korvane {

ClampedTextLabel::ClampedTextLabel(const QString& text, const AppTextStyle& style, int maxLines, QWidget* parent)
    : AppLabel(QString(), style, parent)
    , m_fullText(text)
    , m_maxLines(maxLines)
{
    setTextFormat(Qt::PlainText);
    setWordWrap(false);
    setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    setToolTip(text);
    setText(text);
}

QStringList ClampedTextLabel::linesFor(int width) const
{
    QStringList lines;
    if (width <= 0)
        return {m_fullText};
    const QFontMetrics metrics(font());
    QString flat = m_fullText;
    flat.replace(QLatin1Char('\n'), QLatin1Char(' '));
    QTextLayout layout(flat, font());
    layout.beginLayout();
    for (;;) {
        QTextLine line = layout.createLine();
        if (!line.isValid())
            break;
        line.setLineWidth(width);
        // The last allowed line takes all the remaining text and elides it: with m_maxLines at 3,
        // two lines are wrapped and the third is cut.
        if (lines.size() == m_maxLines - 1) {
            lines << metrics.elidedText(flat.mid(line.textStart()), Qt::ElideRight, width);
            break;
        }
        lines << flat.mid(line.textStart(), line.textLength()).trimmed();
    }
    layout.endLayout();
    return lines;
}

int ClampedTextLabel::heightForWidth(int width) const
{
    return int(linesFor(width).size()) * fontMetrics().lineSpacing();
}

QSize ClampedTextLabel::sizeHint() const
{
    return {fontMetrics().horizontalAdvance(m_fullText), heightForWidth(width() > 0 ? width() : 400)};
}

QSize ClampedTextLabel::minimumSizeHint() const
{
    return {0, fontMetrics().lineSpacing()};
}

void ClampedTextLabel::resizeEvent(QResizeEvent* event)
{
    AppLabel::resizeEvent(event);
    const QString shown = linesFor(event->size().width()).join(QLatin1Char('\n'));
    // The guard stops a resize that breaks the text the same way from asking for yet another
    // layout pass.
    if (shown != text()) {
        setText(shown);
        updateGeometry();
    }
}

} // namespace korvane
