/*
 * Builds the preview page of one template from plain widgets: a header with the buttons, a
 * scrolling body and a footer with the apply button. The body shows the description, then either
 * one column per section in a strip that scrolls sideways or, for a template without sections, a
 * short text block. The page keeps no state of its own: label, busy flag and theme colours are
 * read once while building, so a change in them needs a new page. Clicks go straight to the
 * callbacks passed in.
 */
#include "features/templates/presentation/template_preview.h"

#include "features/templates/presentation/gallery_icon_button.h"
#include "shared/theme/app_colors.h"
#include "shared/theme/app_text_styles.h"
#include "shared/widgets/app_icon_view.h"
#include "shared/widgets/app_button.h"
#include "shared/widgets/app_icon.h"
#include "shared/widgets/app_label.h"
#include "shared/widgets/plain_scroll_area.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QScrollArea>
#include <QToolButton>
#include <QVBoxLayout>

namespace korvane {

namespace {

// Priorities 1 to 3 have fixed colours and 4 follows the theme; any other number falls back to
// grey. The literals have no alpha byte, which is fine because QColor ignores alpha in a QRgb
// value and makes the colour opaque.
QColor priorityColor(int priority)
{
    switch (priority) {
    case 1: return QColor(0xF0635E);
    case 2: return QColor(0xFFB84D);
    case 3: return QColor(0x4D8DFF);
    case 4: return AppColors::textMuted();
    default: return QColor(0x8A8A8A);
    }
}

QFrame* divider(QWidget* parent)
{
    auto* line = new QFrame(parent);
    line->setFixedHeight(1);
    // name() yields #RRGGBB, so any transparency in the theme colour is lost here.
    line->setStyleSheet(QStringLiteral("background: %1;").arg(AppColors::borderMuted().name()));
    return line;
}

// One section as a column of fixed width: a title with the task count, then a card per task, or a
// placeholder if there are none.
QWidget* sectionColumn(const TemplateSection& section, QWidget* parent)
{
    auto* column = new QWidget(parent);
    column->setFixedWidth(230);
    auto* layout = new QVBoxLayout(column);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(6);
    auto* head = new QHBoxLayout;
    AppTextStyle name = AppTextStyles::bodySmall();
    name.font.setWeight(QFont::DemiBold);
    const QString title = section.name.isEmpty() ? QStringLiteral("Без раздела") : section.name;
    // The title is cut to 190 of the column's 230 pixels, leaving 40 for the count and the gap. It
    // is measured with the same semi-bold font the label uses; another font would cut at the wrong
    // place.
    auto* nameLabel = new AppLabel(QFontMetrics(name.font).elidedText(title, Qt::ElideRight, 190), name, column);
    head->addWidget(nameLabel, 1);
    auto* count = new AppLabel(QString::number(section.tasks.size()), AppTextStyles::caption(), column);
    count->setTone(AppColorToken::TextMuted);
    head->addWidget(count);
    layout->addLayout(head);
    if (section.tasks.isEmpty()) {
        auto* empty = new AppLabel(QStringLiteral("Пусто"), AppTextStyles::caption(), column);
        empty->setTone(AppColorToken::TextMuted);
        layout->addWidget(empty);
    }
    for (const TemplateTask& task : section.tasks) {
        auto* card = new QFrame(column);
        card->setObjectName(QStringLiteral("previewTask"));
        // The object name in the selector keeps the frame on the card itself. QLabel derives from
        // QFrame, so a bare QFrame rule would also put a border around labels inside.
        card->setStyleSheet(QStringLiteral("QFrame#previewTask { background: %1; border: 1px solid %2; border-radius: 8px; }")
                                .arg(AppColors::surface().name(), AppColors::borderMuted().name()));
        auto* row = new QHBoxLayout(card);
        row->setContentsMargins(10, 8, 10, 8);
        row->setSpacing(8);
        auto* dot = new QLabel(card);
        // 28 device pixels at a ratio of 2 give a 14 by 14 logical area, which keeps the ring
        // sharp on dense screens. The 12-pixel ellipse starts at 1 and its 1.5-wide pen reaches
        // from 0.25 to 13.75, so nothing is clipped.
        QPixmap circle(28, 28);
        circle.setDevicePixelRatio(2);
        // A new pixmap has undefined content, so it has to be cleared before drawing.
        circle.fill(Qt::transparent);
        {
            // The inner block ends the painter before the pixmap is handed to the label; a pixmap
            // should not be copied while it is being painted on.
            QPainter painter(&circle);
            painter.setRenderHint(QPainter::Antialiasing);
            painter.setPen(QPen(priorityColor(task.priority), 1.5));
            painter.drawEllipse(QRectF(1, 1, 12, 12));
        }
        dot->setPixmap(circle);
        row->addWidget(dot, 0, Qt::AlignTop);
        AppTextStyle text = AppTextStyles::bodySmall();
        auto* label = new AppLabel(task.title, text, card);
        label->setTone(AppColorToken::TextSecondary);
        label->setWordWrap(true);
        // Room for two lines plus two spare pixels: with a line spacing of 16 the limit is 34.
        // Longer titles are cut off there.
        label->setMaximumHeight(label->fontMetrics().lineSpacing() * 2 + 2);
        row->addWidget(label, 1);
        layout->addWidget(card);
    }
    layout->addStretch(1);
    return column;
}

// Stands in for the section strip when a template has no sections. An event template gets four
// fixed lines on what events offer; any other is reported as empty.
QWidget* eventInfo(const ProjectTemplate& entry, QWidget* parent)
{
    auto* box = new QWidget(parent);
    auto* column = new QVBoxLayout(box);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(10);
    if (!entry.isEvent) {
        auto* empty = new AppLabel(QStringLiteral("Шаблон пуст."), AppTextStyles::body(), box);
        empty->setTone(AppColorToken::TextMuted);
        column->addWidget(empty);
        return box;
    }
    const QList<std::pair<AppIcon, QString>> rows{
        {AppIcon::CalendarDay, QStringLiteral("Календарная раскладка по умолчанию")},
        {AppIcon::EventNote, QStringLiteral("У события есть время начала и окончания")},
        {AppIcon::Dot, QStringLiteral("Место проведения на карточке")},
        {AppIcon::BarChart, QStringLiteral("Взнос с автоформатированием суммы")}};
    for (const auto& [icon, text] : rows) {
        auto* row = new QHBoxLayout;
        row->setSpacing(10);
        row->addWidget(new AppIconView(icon, 18, AppColorToken::Accent, box));
        auto* label = new AppLabel(text, AppTextStyles::body(), box);
        label->setTone(AppColorToken::TextSecondary);
        row->addWidget(label, 1);
        column->addLayout(row);
    }
    return box;
}

} // namespace

// The callbacks are connected with the page as context, so the connections end with it. Those
// behind visible buttons must be set, since calling an empty std::function throws.
QWidget* createTemplatePreview(const ProjectTemplate& entry, const QString& useLabel, bool busy,
                               const TemplatePreviewActions& actions, QWidget* parent)
{
    auto* page = new QWidget(parent);
    page->setObjectName(QStringLiteral("templatePreview"));
    auto* column = new QVBoxLayout(page);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    auto* header = new QHBoxLayout;
    header->setContentsMargins(8, 10, 8, 10);
    header->setSpacing(4);
    auto* back = galleryIconButton(AppIcon::ChevronUp, AppColors::textSecondary(), QStringLiteral("Назад"), page);
    back->setObjectName(QStringLiteral("backButton"));
    // Replaces the icon given at creation: a downward chevron turned 90 degrees clockwise points
    // left.
    back->setIcon(appQIcon(AppIcon::ChevronDown, AppColors::textSecondary(), 18).pixmap(18, 18).transformed(QTransform().rotate(90)));
    QObject::connect(back, &QToolButton::clicked, page, actions.back);
    header->addWidget(back);
    AppTextStyle bold = AppTextStyles::sectionTitle();
    bold.font.setWeight(QFont::Bold);
    auto* title = new AppLabel(entry.name, bold, page);
    // Ignoring the size hint stops a long template name from widening the page; the title takes
    // whatever width the buttons leave.
    title->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    header->addWidget(title, 1);
    // Built-in templates get neither button, so the edit and remove callbacks are never connected
    // for them.
    if (!entry.isBuiltIn) {
        auto* edit = galleryIconButton(AppIcon::Edit, AppColors::textSecondary(), QStringLiteral("Изменить шаблон"), page);
        edit->setObjectName(QStringLiteral("editTemplateButton"));
        QObject::connect(edit, &QToolButton::clicked, page, actions.edit);
        header->addWidget(edit);
        auto* remove = galleryIconButton(AppIcon::Delete, AppColors::danger(), QStringLiteral("Удалить шаблон"), page);
        remove->setObjectName(QStringLiteral("deleteTemplateButton"));
        QObject::connect(remove, &QToolButton::clicked, page, actions.remove);
        header->addWidget(remove);
    }
    auto* close = galleryIconButton(AppIcon::Close, AppColors::textSecondary(), QStringLiteral("Закрыть"), page);
    QObject::connect(close, &QToolButton::clicked, page, actions.close);
    header->addWidget(close);
    column->addLayout(header);
    column->addWidget(divider(page));

    // Created without a parent because setWidget() on the scroll area below takes ownership of it.
    auto* body = new QWidget;
    body->setObjectName(QStringLiteral("templatePreviewBody"));
    body->setStyleSheet(QStringLiteral("QWidget#templatePreviewBody { background: transparent; }"));
    auto* bodyColumn = new QVBoxLayout(body);
    bodyColumn->setContentsMargins(16, 16, 16, 16);
    bodyColumn->setSpacing(16);
    auto* description = new AppLabel(entry.description, AppTextStyles::body(), body);
    description->setTone(AppColorToken::TextSecondary);
    description->setWordWrap(true);
    bodyColumn->addWidget(description);
    if (entry.sections.isEmpty()) {
        bodyColumn->addWidget(eventInfo(entry, body));
    } else {
        // Ownership passes to the sideways scroll area at setWidget().
        auto* strip = new QWidget;
        auto* row = new QHBoxLayout(strip);
        row->setContentsMargins(0, 0, 0, 0);
        row->setSpacing(12);
        // Four sections need 4 × 230 + 3 × 12 = 956 pixels; when the area is narrower than the
        // strip, it scrolls sideways instead of squeezing the fixed columns.
        for (const TemplateSection& section : entry.sections)
            row->addWidget(sectionColumn(section, strip), 0, Qt::AlignTop);
        row->addStretch(1);
        auto* sideways = new QScrollArea(body);
        sideways->setFrameShape(QFrame::NoFrame);
        sideways->setWidgetResizable(true);
        sideways->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        sideways->setWidget(strip);
        sideways->setStyleSheet(QStringLiteral("QScrollArea { background: transparent; }"));
        sideways->viewport()->setAutoFillBackground(false);
        // Has to follow setWidget(), which switches the strip's background filling on; set
        // earlier, it would be undone and the strip would cover the page background.
        strip->setAutoFillBackground(false);
        bodyColumn->addWidget(sideways, 1);
    }
    bodyColumn->addStretch(1);
    QScrollArea* scroll = makePlainScrollArea(page);
    scroll->setWidget(body);
    column->addWidget(scroll, 1);
    column->addWidget(divider(page));
    auto* footer = new QHBoxLayout;
    footer->setContentsMargins(16, 10, 16, 12);
    footer->addStretch(1);
    auto* use = new AppButton(busy ? QStringLiteral("Применяем…") : useLabel, AppButtonVariant::Primary, page);
    use->setObjectName(QStringLiteral("useTemplateButton"));
    // Both the label and the enabled state come from the flag as it was when the page was built.
    use->setEnabled(!busy);
    QObject::connect(use, &AppButton::clicked, page, actions.use);
    footer->addWidget(use);
    column->addLayout(footer);
    return page;
}

} // namespace korvane
