/*
 * Keeps a text editor exactly as tall as its content and to a single paragraph of plain text.
 * Height has one source, contentHeight(), which feeds both the size hints and fitHeight(); edits,
 * resizes and font or style changes lead back to fitHeight(). Keys and pasted text are intercepted
 * before the base class can put a line break in.
 */
#include "features/quick_add/presentation/quick_add_title_field.h"

#include "features/quick_add/presentation/quick_add_highlighter.h"

#include <QKeyEvent>
#include <QMimeData>
#include <QScrollBar>
#include <QTextCursor>
#include <QTextDocument>

#include <cmath>

namespace korvane {

QuickAddTitleField::QuickAddTitleField(bool wrap, QWidget* parent)
    : QTextEdit(parent)
    , m_wrap(wrap)
    , m_highlighter(new QuickAddHighlighter(document()))
{
    setAcceptRichText(false);
    setTabChangesFocus(true);
    setFrameShape(QFrame::NoFrame);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setLineWrapMode(wrap ? QTextEdit::WidgetWidth : QTextEdit::NoWrap);
    setWordWrapMode(wrap ? QTextOption::WrapAtWordBoundaryOrAnywhere : QTextOption::NoWrap);
    document()->setDocumentMargin(2);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    connect(document(), &QTextDocument::contentsChanged, this, &QuickAddTitleField::fitHeight);
    fitHeight();
}

void QuickAddTitleField::setText(const QString& text)
{
    // Setting the same text again must not move the cursor or drop the undo history, as
    // setPlainText() would.
    if (text == toPlainText())
        return;
    setPlainText(text);
    moveCursor(QTextCursor::End);
}

int QuickAddTitleField::contentHeight() const
{
    const int margins = contentsMargins().top() + contentsMargins().bottom();
    // The document margin counts twice, above and below: a line spacing of 20 gives 24.
    const int oneLine = fontMetrics().lineSpacing() + int(2 * document()->documentMargin());
    if (!m_wrap)
        return oneLine + margins;
    // Rounded up, so that a fractional layout height does not cut the last line.
    const int documentHeight = int(std::ceil(document()->size().height()));
    return std::max(oneLine, documentHeight) + margins;
}

void QuickAddTitleField::fitHeight()
{
    const int height = contentHeight();
    // setFixedHeight() causes a resize, which calls this again when wrapping; the comparison ends
    // that loop.
    if (height != this->height()) {
        setFixedHeight(height);
        updateGeometry();
    }
}

QSize QuickAddTitleField::sizeHint() const
{
    return {QTextEdit::sizeHint().width(), contentHeight()};
}

QSize QuickAddTitleField::minimumSizeHint() const
{
    return {40, contentHeight()};
}

void QuickAddTitleField::resizeEvent(QResizeEvent* event)
{
    QTextEdit::resizeEvent(event);
    // A new width moves the wrap points, and with them the line count.
    if (m_wrap)
        fitHeight();
}

void QuickAddTitleField::changeEvent(QEvent* event)
{
    QTextEdit::changeEvent(event);
    // The owner sets the font after construction; an empty field would otherwise
    // keep the old font's height and clip its placeholder.
    if (event->type() == QEvent::FontChange || event->type() == QEvent::StyleChange)
        fitHeight();
}

void QuickAddTitleField::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        event->accept();
        // Shift, Alt or Meta with Enter is swallowed without submitting; Ctrl+Enter still submits.
        if (!(event->modifiers() & (Qt::ShiftModifier | Qt::AltModifier | Qt::MetaModifier)))
            Q_EMIT submitted();
        return;
    }
    QTextEdit::keyPressEvent(event);
}

void QuickAddTitleField::insertFromMimeData(const QMimeData* source)
{
    if (!source->hasText())
        return;
    QString text = source->text();
    // The pair goes first, or one Windows line break would become two blanks.
    text.replace(QLatin1String("\r\n"), QLatin1String(" "));
    text.replace(QLatin1Char('\n'), QLatin1Char(' '));
    text.replace(QLatin1Char('\r'), QLatin1Char(' '));
    textCursor().insertText(text);
}

} // namespace korvane
