/*
 * Keeps the whole text apart from the shortened one QLabel shows, and cuts it afresh when the
 * text, width, font or style changes.
 */
#include "shared/widgets/elided_label.h"

#include <QEvent>

namespace korvane {

ElidedLabel::ElidedLabel(QWidget* parent)
    : QLabel(parent)
{
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
}

void ElidedLabel::setFullText(const QString& text)
{
    m_fullText = text;
    updateGeometry();
    elide();
}

QSize ElidedLabel::sizeHint() const
{
    const QMargins margins = contentsMargins();
    // Measured from the whole text: a hint taken from the shortened one would keep the label
    // narrow after room returns.
    return QSize(fontMetrics().horizontalAdvance(m_fullText) + margins.left() + margins.right() + 1,
                 QLabel::sizeHint().height());
}

QSize ElidedLabel::minimumSizeHint() const
{
    // Zero width lets a layout squeeze the label below its text, which is what makes eliding
    // happen.
    return QSize(0, QLabel::minimumSizeHint().height());
}

void ElidedLabel::resizeEvent(QResizeEvent* event)
{
    QLabel::resizeEvent(event);
    elide();
}

void ElidedLabel::changeEvent(QEvent* event)
{
    QLabel::changeEvent(event);
    if (event->type() == QEvent::FontChange || event->type() == QEvent::StyleChange)
        elide();
}

void ElidedLabel::elide()
{
    // Cuts `m_fullText`, not text(), so a widened label regains its lost letters.
    const QString shown = fontMetrics().elidedText(m_fullText, Qt::ElideRight, contentsRect().width());
    if (shown != text())
        setText(shown);
    setToolTip(shown == m_fullText ? QString() : m_fullText);
}

} // namespace korvane
