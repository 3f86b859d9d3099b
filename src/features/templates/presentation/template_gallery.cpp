#include "features/templates/presentation/template_gallery.h"

#include "shared/widgets/confirm_dialog.h"
#include "shared/widgets/project_grid.h"
#include "shared/widgets/app_icon.h"
#include "features/templates/application/template_controller.h"
#include "features/templates/application/template_providers.h"
#include "features/templates/presentation/template_editor.h"
#include "shared/theme/app_colors.h"
#include "shared/theme/app_text_styles.h"
#include "shared/theme/parse_accent_hex.h"
#include "shared/widgets/adaptive_modal.h"
#include "shared/widgets/app_button.h"
#include "shared/widgets/app_label.h"
#include "shared/widgets/app_snack.h"
#include "shared/widgets/empty_state.h"
#include "shared/widgets/modal_route.h"
#include "shared/widgets/plain_scroll_area.h"

#include <QDebug>
#include <QFrame>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QLinearGradient>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPointer>
#include <QScrollArea>
#include <QStackedWidget>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

namespace korvane {

namespace {

const QString kAll = QStringLiteral("__all__");
const QString kMine = QStringLiteral("__mine__");

QColor templateAccent(const ProjectTemplate& entry)
{
    return parseAccentHex(entry.color).value_or(AppColors::accent());
}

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

QToolButton* iconButton(AppIcon kind, const QColor& color, const QString& tip, QWidget* parent)
{
    auto* button = new QToolButton(parent);
    button->setIcon(appQIcon(kind, color, 18));
    button->setToolTip(tip);
    button->setAccessibleName(tip);
    button->setAutoRaise(true);
    button->setCursor(Qt::PointingHandCursor);
    return button;
}

QFrame* divider(QWidget* parent)
{
    auto* line = new QFrame(parent);
    line->setFixedHeight(1);
    line->setStyleSheet(QStringLiteral("background: %1;").arg(AppColors::borderMuted().name()));
    return line;
}

// One template as a card: a tinted banner with its kind's icon, the name, the
// description and the footer.
class TemplateCard : public QWidget
{
public:
    TemplateCard(ProjectTemplate entry, std::function<void()> onOpen, QWidget* parent = nullptr)
        : QWidget(parent)
        , m_entry(std::move(entry))
        , m_onOpen(std::move(onOpen))
    {
        setObjectName(QStringLiteral("templateCard:") + m_entry.name);
        setCursor(Qt::PointingHandCursor);
        setToolTip(m_entry.name);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        const QRectF box = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
        QPainterPath frame;
        frame.addRoundedRect(box, 12, 12);
        painter.fillPath(frame, m_hovered ? AppColors::surfaceHover() : AppColors::surface());
        const QColor accent = templateAccent(m_entry);
        QPainterPath banner;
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
        paintAppIcon(painter, m_entry.isEvent ? AppIcon::EventNote : AppIcon::CheckCircleOutline,
                       QRectF(box.center().x() - 17, box.top() + 29, 34, 34), accent);

        const int inner = 12;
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
        const int footerTop = height() - inner - captionMetrics.height();
        paintAppIcon(painter, m_entry.isEvent ? AppIcon::CalendarDay : AppIcon::Menu,
                       QRectF(text.left(), footerTop + (captionMetrics.height() - 14) / 2.0, 14, 14), AppColors::textMuted());
        painter.setPen(AppColors::textMuted());
        painter.drawText(QRect(text.left() + 20, footerTop, text.width() - 20, captionMetrics.height()), Qt::AlignLeft,
                         m_entry.isEvent ? QStringLiteral("Календарь") : QStringLiteral("Список"));
        if (m_entry.taskCount() > 0)
            painter.drawText(QRect(text.left(), footerTop, text.width(), captionMetrics.height()), Qt::AlignRight,
                             QStringLiteral("Задач: ") + QString::number(m_entry.taskCount()));
        painter.setPen(QPen(AppColors::borderMuted(), 1));
        painter.setBrush(Qt::NoBrush);
        painter.drawPath(frame);
    }

    void mouseReleaseEvent(QMouseEvent* event) override
    {
        if (event->button() == Qt::LeftButton && m_onOpen)
            m_onOpen();
    }
    void enterEvent(QEnterEvent*) override
    {
        m_hovered = true;
        update();
    }
    void leaveEvent(QEvent*) override
    {
        m_hovered = false;
        update();
    }

private:
    static QString elidedLines(const QString& text, const QFontMetrics& metrics, int width, int lines)
    {
        QString rest = text.simplified();
        QStringList out;
        while (!rest.isEmpty() && out.size() < lines) {
            if (out.size() == lines - 1) {
                out.append(metrics.elidedText(rest, Qt::ElideRight, width));
                break;
            }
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

    ProjectTemplate m_entry;
    std::function<void()> m_onOpen;
    bool m_hovered = false;
};

// A category of the left column: icon and label; the chosen one on the surface.
class CategoryRow : public QWidget
{
public:
    CategoryRow(const TemplateCategory& category, bool selected, std::function<void()> onClick, QWidget* parent)
        : QWidget(parent)
        , m_onClick(std::move(onClick))
    {
        setObjectName(QStringLiteral("category:") + category.id);
        setCursor(Qt::PointingHandCursor);
        setFixedHeight(38);
        auto* row = new QHBoxLayout(this);
        row->setContentsMargins(10, 0, 10, 0);
        row->setSpacing(10);
        const AppIcon icon = category.id == kAll ? AppIcon::Grid
            : category.id == kMine                     ? AppIcon::Person
                                                       : AppIcon::StarFilled;
        auto* mark = new QLabel(this);
        mark->setPixmap(appQIcon(icon, selected ? AppColors::accent() : AppColors::textSecondary(), 18).pixmap(18, 18));
        row->addWidget(mark);
        AppTextStyle style = AppTextStyles::body();
        if (selected)
            style.font.setWeight(QFont::DemiBold);
        auto* label = new AppLabel(category.label, style, this);
        label->setTone(selected ? AppColorToken::TextPrimary : AppColorToken::TextSecondary);
        row->addWidget(label, 1);
        if (selected)
            setStyleSheet(QStringLiteral("CategoryRow, QWidget#%1 { background: %2; border-radius: 8px; }")
                              .arg(objectName(), AppColors::surface().name()));
        setAttribute(Qt::WA_StyledBackground, true);
    }

protected:
    void mouseReleaseEvent(QMouseEvent*) override
    {
        if (m_onClick)
            m_onClick();
    }

private:
    std::function<void()> m_onClick;
};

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
        card->setStyleSheet(QStringLiteral("QFrame#previewTask { background: %1; border: 1px solid %2; border-radius: 8px; }")
                                .arg(AppColors::surface().name(), AppColors::borderMuted().name()));
        auto* row = new QHBoxLayout(card);
        row->setContentsMargins(10, 8, 10, 8);
        row->setSpacing(8);
        auto* dot = new QLabel(card);
        QPixmap circle(28, 28);
        circle.setDevicePixelRatio(2);
        circle.fill(Qt::transparent);
        {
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
        label->setMaximumHeight(label->fontMetrics().lineSpacing() * 2 + 2);
        row->addWidget(label, 1);
        layout->addWidget(card);
    }
    layout->addStretch(1);
    return column;
}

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
        auto* mark = new QLabel(box);
        mark->setPixmap(appQIcon(icon, AppColors::accent(), 18).pixmap(18, 18));
        row->addWidget(mark);
        auto* label = new AppLabel(text, AppTextStyles::body(), box);
        label->setTone(AppColorToken::TextSecondary);
        row->addWidget(label, 1);
        column->addLayout(row);
    }
    return box;
}

} // namespace

QList<TemplateCategory> templateCategories()
{
    QList<TemplateCategory> categories{{kAll, QStringLiteral("Все шаблоны")}, {kMine, QStringLiteral("Мои шаблоны")}};
    for (const QString& category : builtInTemplateCategories())
        categories.append({category, category});
    return categories;
}

QList<ProjectTemplate> visibleTemplates(const QString& categoryId, const QString& query,
                                        const QList<ProjectTemplate>& userTemplates)
{
    QList<ProjectTemplate> candidates;
    if (categoryId == kAll)
        candidates = builtInTemplates() + userTemplates;
    else if (categoryId == kMine)
        candidates = userTemplates;
    else {
        for (const ProjectTemplate& entry : builtInTemplates()) {
            if (entry.category == categoryId)
                candidates.append(entry);
        }
    }
    const QString needle = query.trimmed().toLower();
    if (needle.isEmpty())
        return candidates;
    QList<ProjectTemplate> shown;
    for (const ProjectTemplate& entry : candidates) {
        if (entry.name.toLower().contains(needle) || entry.description.toLower().contains(needle))
            shown.append(entry);
    }
    return shown;
}

TemplateGallery::TemplateGallery(ProviderScope& scope, std::optional<ProjectEntry> importInto, bool mobile,
                                 std::function<void(const QString&)> navigate, ModalRoute* route, QWidget* parent)
    : QWidget(parent)
    , m_scope(scope)
    , m_importInto(std::move(importInto))
    , m_mobile(mobile)
    , m_navigate(std::move(navigate))
    , m_route(route)
    , m_pages(new QStackedWidget(this))
    , m_gridPage(new QWidget(this))
{
    setObjectName(QStringLiteral("templateGallery"));
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(m_pages);
    m_pages->addWidget(m_gridPage);
    const auto templates = m_scope.read(userTemplatesProvider);
    m_templatesSource = templates;
    connect(templates.get(), &LiveValueBase::changed, this, &TemplateGallery::rebuildGrid);
    rebuildGrid();
}

TemplateGallery::~TemplateGallery() = default;

void TemplateGallery::selectCategory(const QString& id)
{
    m_category = id;
    rebuildGrid();
}

void TemplateGallery::setQuery(const QString& query)
{
    m_query = query;
    rebuildGrid();
}

QStringList TemplateGallery::shownTemplateNames() const
{
    return m_shown;
}

void TemplateGallery::close()
{
    if (m_route)
        m_route->close();
}

void TemplateGallery::rebuildGrid()
{
    // The page is made anew, so a kept query shows in a new search field too.
    const bool searchHadFocus = m_gridPage->findChild<QLineEdit*>() && m_gridPage->findChild<QLineEdit*>()->hasFocus();
    auto* page = new QWidget(this);
    auto* outer = m_mobile ? static_cast<QBoxLayout*>(new QVBoxLayout(page)) : new QHBoxLayout(page);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(0);

    auto* search = new QLineEdit(m_query, page);
    search->setObjectName(QStringLiteral("templateSearch"));
    search->setProperty("dense", true);
    search->setPlaceholderText(QStringLiteral("Поиск по шаблонам"));
    search->addAction(appQIcon(AppIcon::Search, AppColors::textMuted()), QLineEdit::LeadingPosition);
    connect(search, &QLineEdit::textEdited, this, [this](const QString& text) {
        m_query = text;
        QTimer::singleShot(0, this, &TemplateGallery::rebuildGrid);
    });

    QString categoryLabel;
    for (const TemplateCategory& category : templateCategories()) {
        if (category.id == m_category)
            categoryLabel = category.label;
    }
    auto* close = iconButton(AppIcon::Close, AppColors::textSecondary(), QStringLiteral("Закрыть"), page);
    connect(close, &QToolButton::clicked, this, &TemplateGallery::close);
    AppTextStyle bold = AppTextStyles::sectionTitle();
    bold.font.setWeight(QFont::Bold);

    auto* right = new QWidget(page);
    auto* rightColumn = new QVBoxLayout(right);
    rightColumn->setContentsMargins(0, 0, 0, 0);
    rightColumn->setSpacing(0);
    if (m_mobile) {
        auto* header = new QHBoxLayout;
        header->setContentsMargins(16, 8, 8, 8);
        header->addWidget(new AppLabel(QStringLiteral("Шаблоны"), bold, page), 1);
        header->addWidget(close);
        outer->addLayout(header);
        auto* searchRow = new QHBoxLayout;
        searchRow->setContentsMargins(16, 0, 16, 8);
        searchRow->addWidget(search);
        outer->addLayout(searchRow);
        auto* chips = new QHBoxLayout;
        chips->setContentsMargins(16, 0, 16, 4);
        chips->setSpacing(6);
        for (const TemplateCategory& category : templateCategories()) {
            auto* chip = new AppButton(category.label,
                                       category.id == m_category ? AppButtonVariant::Primary : AppButtonVariant::Secondary,
                                       page);
            chip->setObjectName(QStringLiteral("category:") + category.id);
            chip->setCompact(true);
            connect(chip, &AppButton::clicked, this, [this, id = category.id] { selectCategory(id); });
            chips->addWidget(chip);
        }
        chips->addStretch(1);
        outer->addLayout(chips);
        outer->addWidget(right, 1);
    } else {
        auto* left = new QWidget(page);
        left->setFixedWidth(240);
        auto* leftColumn = new QVBoxLayout(left);
        leftColumn->setContentsMargins(16, 18, 16, 16);
        leftColumn->setSpacing(6);
        leftColumn->addWidget(new AppLabel(QStringLiteral("Шаблоны"), bold, left));
        leftColumn->addSpacing(8);
        leftColumn->addWidget(search);
        leftColumn->addSpacing(8);
        for (const TemplateCategory& category : templateCategories())
            leftColumn->addWidget(new CategoryRow(category, category.id == m_category,
                                                  [this, id = category.id] { selectCategory(id); }, left));
        leftColumn->addStretch(1);
        outer->addWidget(left);
        auto* line = new QFrame(page);
        line->setFixedWidth(1);
        line->setStyleSheet(QStringLiteral("background: %1;").arg(AppColors::borderMuted().name()));
        outer->addWidget(line);
        auto* header = new QHBoxLayout;
        header->setContentsMargins(16, 14, 10, 6);
        auto* heading = new AppLabel(categoryLabel, AppTextStyles::sectionTitle(), right);
        heading->setObjectName(QStringLiteral("categoryHeading"));
        header->addWidget(heading, 1);
        header->addWidget(close);
        rightColumn->addLayout(header);
        outer->addWidget(right, 1);
    }

    const auto& stored = m_scope.read(userTemplatesProvider)->value();
    const QList<ProjectTemplate> shown =
        visibleTemplates(m_category, m_query, stored.hasData() ? stored.value() : QList<ProjectTemplate>());
    m_shown.clear();
    for (const ProjectTemplate& entry : shown)
        m_shown.append(entry.name);
    if (shown.isEmpty()) {
        const bool mine = m_category == kMine;
        auto* empty = new EmptyState(
            mine ? QStringLiteral("Своих шаблонов пока нет") : QStringLiteral("Ничего не найдено"),
            mine ? QStringLiteral("Откройте меню проекта и выберите «Сохранить как шаблон» - он появится здесь на всех "
                                  "устройствах.")
                 : QStringLiteral("Попробуйте изменить запрос или категорию."),
            std::nullopt, {}, right);
        empty->setObjectName(QStringLiteral("templatesEmpty"));
        rightColumn->addSpacing(32);
        rightColumn->addWidget(empty);
        rightColumn->addStretch(1);
    } else {
        auto* grid = new ProjectGrid(nullptr, 280, 236, 12);
        grid->setObjectName(QStringLiteral("templateGrid"));
        for (const ProjectTemplate& entry : shown)
            grid->addCard(new TemplateCard(entry, [this, entry] { preview(entry); }));
        auto* holder = new QWidget;
        holder->setObjectName(QStringLiteral("templateGridHolder"));
        holder->setStyleSheet(QStringLiteral("QWidget#templateGridHolder { background: transparent; }"));
        auto* holderColumn = new QVBoxLayout(holder);
        holderColumn->setContentsMargins(16, 16, 16, 16);
        holderColumn->addWidget(grid);
        holderColumn->addStretch(1);
        QScrollArea* scroll = makePlainScrollArea(right);
        scroll->setWidget(holder);
        rightColumn->addWidget(scroll, 1);
    }

    m_pages->removeWidget(m_gridPage);
    m_gridPage->deleteLater();
    m_gridPage = page;
    m_pages->insertWidget(0, m_gridPage);
    if (!m_selected)
        m_pages->setCurrentWidget(m_gridPage);
    if (searchHadFocus) {
        search->setFocus();
        search->setCursorPosition(int(m_query.size()));
    }
}

void TemplateGallery::preview(const std::optional<ProjectTemplate>& entry)
{
    m_selected = entry;
    if (m_previewPage) {
        m_pages->removeWidget(m_previewPage);
        m_previewPage->deleteLater();
        m_previewPage = nullptr;
    }
    if (!entry) {
        m_pages->setCurrentWidget(m_gridPage);
        return;
    }
    m_previewPage = buildPreview(*entry);
    m_pages->addWidget(m_previewPage);
    m_pages->setCurrentWidget(m_previewPage);
}

QWidget* TemplateGallery::buildPreview(const ProjectTemplate& entry)
{
    auto* page = new QWidget(this);
    page->setObjectName(QStringLiteral("templatePreview"));
    auto* column = new QVBoxLayout(page);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    auto* header = new QHBoxLayout;
    header->setContentsMargins(8, 10, 8, 10);
    header->setSpacing(4);
    auto* back = iconButton(AppIcon::ChevronUp, AppColors::textSecondary(), QStringLiteral("Назад"), page);
    back->setObjectName(QStringLiteral("backButton"));
    back->setIcon(appQIcon(AppIcon::ChevronDown, AppColors::textSecondary(), 18).pixmap(18, 18).transformed(QTransform().rotate(90)));
    connect(back, &QToolButton::clicked, this, [this] { preview(std::nullopt); });
    header->addWidget(back);
    AppTextStyle bold = AppTextStyles::sectionTitle();
    bold.font.setWeight(QFont::Bold);
    auto* title = new AppLabel(entry.name, bold, page);
    title->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    header->addWidget(title, 1);
    if (!entry.isBuiltIn) {
        auto* edit = iconButton(AppIcon::Edit, AppColors::textSecondary(), QStringLiteral("Изменить шаблон"), page);
        edit->setObjectName(QStringLiteral("editTemplateButton"));
        connect(edit, &QToolButton::clicked, this, &TemplateGallery::editSelected);
        header->addWidget(edit);
        auto* remove = iconButton(AppIcon::Delete, AppColors::danger(), QStringLiteral("Удалить шаблон"), page);
        remove->setObjectName(QStringLiteral("deleteTemplateButton"));
        connect(remove, &QToolButton::clicked, this, &TemplateGallery::deleteSelected);
        header->addWidget(remove);
    }
    auto* close = iconButton(AppIcon::Close, AppColors::textSecondary(), QStringLiteral("Закрыть"), page);
    connect(close, &QToolButton::clicked, this, &TemplateGallery::close);
    header->addWidget(close);
    column->addLayout(header);
    column->addWidget(divider(page));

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
        auto* strip = new QWidget;
        auto* row = new QHBoxLayout(strip);
        row->setContentsMargins(0, 0, 0, 0);
        row->setSpacing(12);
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
    const QString label = m_importInto ? QStringLiteral("Импортировать в «") + m_importInto->name + QStringLiteral("»")
                                       : QStringLiteral("Использовать шаблон");
    auto* use = new AppButton(m_busy ? QStringLiteral("Применяем…") : label, AppButtonVariant::Primary, page);
    use->setObjectName(QStringLiteral("useTemplateButton"));
    use->setEnabled(!m_busy);
    connect(use, &AppButton::clicked, this, &TemplateGallery::use);
    footer->addWidget(use);
    column->addLayout(footer);
    return page;
}

void TemplateGallery::use()
{
    if (m_busy || !m_selected)
        return;
    m_busy = true;
    const ProjectTemplate entry = *m_selected;
    QPointer<TemplateGallery> guard(this);
    QWidget* host = window();
    try {
        TemplateController& controller = *m_scope.read(templateControllerProvider);
        if (m_importInto) {
            controller.applyToProject(entry, *m_importInto);
            close();
            AppSnack::show(host, QStringLiteral("Шаблон «") + entry.name + QStringLiteral("» импортирован"));
            return;
        }
        const QString id = controller.createProjectFromTemplate(entry);
        const auto navigate = m_navigate;
        close();
        if (!id.isEmpty()) {
            if (navigate)
                navigate(QStringLiteral("/projects/") + id);
            AppSnack::show(host, QStringLiteral("Проект создан по шаблону «") + entry.name + QStringLiteral("»"));
        }
    } catch (const std::exception& error) {
        qWarning() << "applying a template failed:" << error.what();
        if (!guard)
            return;
        m_busy = false;
        AppSnack::show(this, QStringLiteral("Не удалось применить шаблон"));
    }
}

void TemplateGallery::editSelected()
{
    if (!m_selected)
        return;
    QPointer<TemplateGallery> guard(this);
    showTemplateEditor(this, *m_selected, [guard](std::optional<ProjectTemplate> edited) {
        if (!edited || !guard)
            return;
        try {
            guard->m_scope.read(templateControllerProvider)->updateTemplate(*edited);
        } catch (const std::exception& error) {
            qWarning() << "storing a template failed:" << error.what();
            return;
        }
        if (!guard)
            return;
        guard->preview(*edited);
        AppSnack::show(guard, QStringLiteral("Шаблон «") + edited->name + QStringLiteral("» обновлён"));
    });
}

void TemplateGallery::deleteSelected()
{
    if (!m_selected)
        return;
    const ProjectTemplate entry = *m_selected;
    ModalRoute* route = showConfirmDialog(this, QStringLiteral("Удалить шаблон?"),
                                          QStringLiteral("Шаблон «") + entry.name + QStringLiteral("» будет удалён без возврата."),
                                          QStringLiteral("Удалить"), AppButtonVariant::Danger);
    if (!route)
        return;
    route->onFinished(this, [this, entry](const QVariant& answer) {
        if (!answer.toBool())
            return;
        try {
            m_scope.read(templateControllerProvider)->deleteTemplate(entry.id);
        } catch (const std::exception& error) {
            qWarning() << "deleting a template failed:" << error.what();
            return;
        }
        preview(std::nullopt);
        AppSnack::show(this, QStringLiteral("Шаблон удалён"));
    });
}

void showTemplateGallery(QWidget* context, ProviderScope& scope, std::optional<ProjectEntry> importInto,
                         std::function<void(const QString&)> navigate)
{
    const bool mobile = context && context->window()->width() < 700;
    AdaptiveModalOptions options;
    options.isScrollControlled = true;
    options.maxWidth = 1040;
    showAdaptiveModal(
        context,
        [&scope, importInto, mobile, navigate](ModalRoute& route) {
            auto* gallery = new TemplateGallery(scope, importInto, mobile, navigate, &route);
            gallery->setMinimumHeight(mobile ? 600 : 560);
            return gallery;
        },
        options);
}

} // namespace korvane
