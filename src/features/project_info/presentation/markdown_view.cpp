/*
 * Shows note text as a column of labels. MarkdownView::setText parses the text and rebuilds the
 * column, blockWidget makes one label or marker row per block, and blockHtml turns the block's
 * spans into the rich text the label shows. Theme colours are written into that HTML when it is
 * built. MarkdownPreviewBox wraps a view in a painted frame and swaps it with a placeholder while
 * the text is blank.
 */
#include "features/project_info/presentation/markdown_view.h"

#include "features/project_info/domain/simple_markdown.h"
#include "shared/theme/app_colors.h"
#include "shared/theme/app_text_styles.h"
#include "shared/widgets/app_label.h"
#include "shared/widgets/clear_layout.h"

#include <QDesktopServices>
#include <QHBoxLayout>
#include <QPainter>
#include <QPainterPath>
#include <QUrl>
#include <QVBoxLayout>

namespace korvane {

namespace {

AppTextStyle baseStyleOf(MarkdownBlockKind kind)
{
    switch (kind) {
    case MarkdownBlockKind::Heading1:
        return AppTextStyles::sectionTitle();
    case MarkdownBlockKind::Heading2: {
        AppTextStyle style = AppTextStyles::body();
        style.font.setWeight(QFont::Bold);
        return style;
    }
    case MarkdownBlockKind::Heading3: {
        AppTextStyle style = AppTextStyles::bodySmall();
        style.font.setWeight(QFont::Bold);
        return style;
    }
    default:
        return AppTextStyles::body();
    }
}

QWidget* blockWidget(const MarkdownBlock& block, QWidget* parent)
{
    auto* label = new AppLabel(QString(), baseStyleOf(block.kind), parent);
    // Set explicitly so that the entities written by blockHtml are decoded even in a block without
    // tags.
    label->setTextFormat(Qt::RichText);
    label->setText(MarkdownView::blockHtml(block));
    label->setWordWrap(true);
    label->setTextInteractionFlags(Qt::TextBrowserInteraction);
    // With true, QLabel would open links itself and linkActivated would not reach the handler
    // below.
    label->setOpenExternalLinks(false);
    // Only links that passed the filter are ever written as anchors.
    QObject::connect(label, &QLabel::linkActivated, label,
                     [](const QString& link) { QDesktopServices::openUrl(QUrl(link)); });
    if (block.kind != MarkdownBlockKind::Bullet && block.kind != MarkdownBlockKind::Ordered)
        return label;
    auto* row = new QWidget(parent);
    auto* layout = new QHBoxLayout(row);
    // The margin of 6 plus the marker's fixed width of 22 starts the text of each item 28 pixels
    // in, whatever its number.
    layout->setContentsMargins(6, 0, 0, 0);
    layout->setSpacing(0);
    const QString marker = block.kind == MarkdownBlockKind::Bullet ? QStringLiteral("•")
                                                                   : QString::number(block.number.value_or(1)) + QLatin1Char('.');
    auto* markerLabel = new AppLabel(marker, AppTextStyles::body(), row);
    markerLabel->setTone(AppColorToken::TextMuted);
    markerLabel->setFixedWidth(22);
    markerLabel->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    layout->addWidget(markerLabel, 0, Qt::AlignTop);
    // The row takes over the label, so deleting the row deletes the text with it.
    label->setParent(row);
    layout->addWidget(label, 1, Qt::AlignTop);
    return row;
}

} // namespace

QString MarkdownView::blockHtml(const MarkdownBlock& block)
{
    QString html;
    for (const MarkdownSpan& span : block.spans) {
        // Escaped before tags are added, so a typed "<b>" shows as characters instead of changing
        // the format.
        QString text = span.text.toHtmlEscaped();
        // The arg() calls below pass their values together, which fills the markers in one pass.
        // Chained calls would search the inserted text again, and a "%2" inside a link such as
        // "%2F" would be taken for a marker.
        if (span.bold)
            text = QStringLiteral("<b>") + text + QStringLiteral("</b>");
        else if (span.italic)
            text = QStringLiteral("<i>") + text + QStringLiteral("</i>");
        else if (span.code)
            text = QStringLiteral("<span style=\"font-family: monospace; background-color: %1;\">%2</span>")
                       .arg(AppColors::surface().name(), text);
        else if (span.url)
            text = QStringLiteral("<a href=\"%1\" style=\"color: %2; text-decoration: underline;\">%3</a>")
                       .arg(span.url->toHtmlEscaped(), AppColors::accent().name(), text);
        html += text;
    }
    return html;
}

MarkdownView::MarkdownView(const QString& text, QWidget* parent)
    : QWidget(parent)
    , m_column(new QVBoxLayout(this))
{
    m_column->setContentsMargins(0, 0, 0, 0);
    m_column->setSpacing(0);
    setText(text);
}

void MarkdownView::setText(const QString& text)
{
    m_text = text;
    clearLayout(m_column);
    const QList<MarkdownBlock> blocks = parseSimpleMarkdown(text);
    m_blockCount = int(blocks.size());
    for (const MarkdownBlock& block : blocks) {
        m_column->addWidget(blockWidget(block, this));
        const bool item = block.kind == MarkdownBlockKind::Bullet || block.kind == MarkdownBlockKind::Ordered;
        // The column's own spacing is 0, so these are the whole gaps, smaller after a list item.
        m_column->addSpacing(item ? 4 : 8);
    }
    // Text without blocks hides the view, so it takes no room in a parent layout.
    setVisible(!blocks.isEmpty());
}

MarkdownPreviewBox::MarkdownPreviewBox(QWidget* parent)
    : QWidget(parent)
    , m_view(new MarkdownView(QString(), this))
{
    setObjectName(QStringLiteral("markdownPreviewBox"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(12, 12, 12, 12);
    auto* placeholder = new AppLabel(QStringLiteral("Здесь появится предпросмотр"), AppTextStyles::bodySmall(), this);
    placeholder->setTone(AppColorToken::TextMuted);
    m_placeholder = placeholder;
    column->addWidget(m_placeholder);
    column->addWidget(m_view);
    column->addStretch(1);
    // Starts in the blank state. This must come after m_placeholder is set, because setText uses
    // it.
    setText(QString());
}

void MarkdownPreviewBox::setText(const QString& text)
{
    const bool blank = trimMarkdownWhiteSpace(text).isEmpty();
    // Blank text has no blocks, so the view hides itself, while other text gives at least one
    // block and shows it. The placeholder does the opposite, which leaves one of the two showing.
    m_view->setText(blank ? QString() : text);
    m_placeholder->setVisible(blank);
}

void MarkdownPreviewBox::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath frame;
    // The one-pixel pen is centred on the path, so the half-pixel inset keeps the border inside
    // the widget and on whole pixels.
    frame.addRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 8, 8);
    painter.fillPath(frame, AppColors::bg());
    painter.setPen(QPen(AppColors::borderMuted(), 1));
    painter.drawPath(frame);
}

} // namespace korvane
