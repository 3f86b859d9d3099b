/*
 * Paints a template card by hand, without child widgets, placing the banner, name, description and
 * footer from the widget's own size. Entering and leaving flip the hover flag and ask for a
 * repaint, and a left-button release calls the open callback. The card keeps its own copy of the
 * template and has no way to replace it, so a changed template needs a new card.
 */
#include "features/templates/presentation/template_card.h"

#include "shared/theme/app_colors.h"
#include "shared/theme/app_text_styles.h"
#include "shared/theme/parse_accent_hex.h"
#include "shared/widgets/app_icon.h"

#include <QLinearGradient>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>

namespace korvane {

namespace {

// A colour that parseAccentHex gives no value for falls back to the theme's accent.
QColor templateAccent(const ProjectTemplate& entry)
{
    return parseAccentHex(entry.color).value_or(AppColors::accent());
}

} // namespace

TemplateCard::TemplateCard(ProjectTemplate entry, std::function<void()> onOpen, QWidget* parent)
    : QWidget(parent)
    , m_entry(std::move(entry))
    , m_onOpen(std::move(onOpen))
{
    setObjectName(QStringLiteral("templateCard:") + m_entry.name);
    setCursor(Qt::PointingHandCursor);
    setToolTip(m_entry.name);
}

void TemplateCard::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // The half-pixel inset puts the middle of the 1-wide border on pixel centres, so it stays
    // sharp and is not clipped at the edge.
    const QRectF box = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    QPainterPath frame;
    frame.addRoundedRect(box, 12, 12);
    painter.fillPath(frame, m_hovered ? AppColors::surfaceHover() : AppColors::surface());
    const QColor accent = templateAccent(m_entry);
    QPainterPath banner;
    // The rounded shape is made 12 taller than the banner, and the strip from 92 to 104 that holds
    // its lower corners is cut off. The banner thus has round upper corners and a straight lower
    // edge at 92.
    banner.addRoundedRect(QRectF(box.left(), box.top(), box.width(), 92 + 12), 12, 12);
    QPainterPath cut;
    cut.addRect(QRectF(box.left(), box.top() + 92, box.width(), 12));
    banner = banner.subtracted(cut);
    QLinearGradient tint(box.topLeft(), QPointF(box.right(), box.top() + 92));
    QColor strong = accent;
    strong.setAlphaF(0.35);
    QColor soft = accent;
    soft.setAlphaF(0.12);
    tint.setColorAt(0, strong);
    tint.setColorAt(1, soft);
    painter.fillPath(banner, tint);
    // 29 centres the 34-high icon in the banner: (92 - 34) / 2.
    paintAppIcon(painter, m_entry.isEvent ? AppIcon::EventNote : AppIcon::CheckCircleOutline,
                 QRectF(box.center().x() - 17, box.top() + 29, 34, 34), accent);

    const int inner = 12;
    // In a widget 280 wide, the text starts 102 from the top and is 256 wide.
    QRect text(inner, 92 + 10, width() - 2 * inner, height() - 92 - 10 - inner);
    AppTextStyle title = AppTextStyles::taskTitle();
    title.font.setWeight(QFont::DemiBold);
    painter.setFont(title.font);
    painter.setPen(AppColors::textPrimary());
    const QFontMetrics titleMetrics(title.font);
    painter.drawText(QRect(text.left(), text.top(), text.width(), titleMetrics.height()), Qt::AlignLeft,
                     titleMetrics.elidedText(m_entry.name, Qt::ElideRight, text.width()));
    const AppTextStyle caption = AppTextStyles::caption();
    const QFontMetrics captionMetrics(caption.font);
    painter.setFont(caption.font);
    painter.setPen(AppColors::textSecondary());
    const int descriptionTop = text.top() + titleMetrics.height() + 4;
    const QRect description(text.left(), descriptionTop, text.width(), captionMetrics.lineSpacing() * 3);
    painter.drawText(description, Qt::AlignLeft | Qt::TextWordWrap,
                     elidedLines(m_entry.description, captionMetrics, text.width(), 3));
    // Measured from the bottom edge, so the footer keeps its place however short the description
    // is.
    const int footerTop = height() - inner - captionMetrics.height();
    paintAppIcon(painter, m_entry.isEvent ? AppIcon::CalendarDay : AppIcon::Menu,
                 QRectF(text.left(), footerTop + (captionMetrics.height() - 14) / 2.0, 14, 14), AppColors::textMuted());
    painter.setPen(AppColors::textMuted());
    painter.drawText(QRect(text.left() + 20, footerTop, text.width() - 20, captionMetrics.height()), Qt::AlignLeft,
                     m_entry.isEvent ? QStringLiteral("Календарь") : QStringLiteral("Список"));
    if (m_entry.taskCount() > 0)
        painter.drawText(QRect(text.left(), footerTop, text.width(), captionMetrics.height()), Qt::AlignRight,
                         QStringLiteral("Задач: ") + QString::number(m_entry.taskCount()));
    // The border comes last, or the banner would cover part of it.
    painter.setPen(QPen(AppColors::borderMuted(), 1));
    painter.setBrush(Qt::NoBrush);
    painter.drawPath(frame);
}

void TemplateCard::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton && m_onOpen)
        m_onOpen();
}

void TemplateCard::enterEvent(QEnterEvent*)
{
    m_hovered = true;
    update();
}

void TemplateCard::leaveEvent(QEvent*)
{
    m_hovered = false;
    update();
}

// Fills lines greedily and elides the last one, which receives all the remaining text.
// simplified() first turns line breaks and runs of spaces into single spaces. If not even one
// character fits, an empty line is added, so the loop still ends.
QString TemplateCard::elidedLines(const QString& text, const QFontMetrics& metrics, int width, int lines)
{
    QString rest = text.simplified();
    QStringList out;
    while (!rest.isEmpty() && out.size() < lines) {
        if (out.size() == lines - 1) {
            out.append(metrics.elidedText(rest, Qt::ElideRight, width));
            break;
        }
        // Steps back from the end to the previous space until the line fits. "alpha beta gamma"
        // tries 16 characters, then 10 ("alpha beta"), then 5 ("alpha"); with no space left it
        // gives up one character at a time.
        int cut = rest.size();
        while (cut > 0 && metrics.horizontalAdvance(rest.left(cut)) > width) {
            const int space = int(rest.lastIndexOf(QLatin1Char(' '), cut - 1));
            cut = space > 0 ? space : cut - 1;
        }
        out.append(rest.left(cut));
        rest = rest.mid(cut).trimmed();
    }
    return out.join(QLatin1Char('\n'));
}

} // namespace korvane
