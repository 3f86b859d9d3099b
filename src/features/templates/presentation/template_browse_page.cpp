#include "features/templates/presentation/template_browse_page.h"

#include "features/templates/presentation/gallery_icon_button.h"
#include "features/templates/presentation/template_card.h"
#include "features/templates/presentation/template_categories.h"
#include "shared/theme/app_colors.h"
#include "shared/theme/app_text_styles.h"
#include "shared/widgets/app_icon_view.h"
#include "shared/widgets/app_button.h"
#include "shared/widgets/app_icon.h"
#include "shared/widgets/app_label.h"
#include "shared/widgets/chip.h"
#include "shared/widgets/empty_state.h"
#include "shared/widgets/plain_scroll_area.h"
#include "shared/widgets/project_grid.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QScrollArea>
#include <QToolButton>
#include <QVBoxLayout>

namespace korvane {

namespace {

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
        const AppIcon icon = category.id == kAllTemplatesCategoryId ? AppIcon::Grid
            : category.id == kMyTemplatesCategoryId                 ? AppIcon::Person
                                                                    : AppIcon::StarFilled;
        row->addWidget(new AppIconView(icon, 18, selected ? AppColorToken::Accent : AppColorToken::TextSecondary, this));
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

} // namespace

QWidget* createTemplateBrowsePage(const TemplateBrowseInputs& inputs, const TemplateBrowseActions& actions,
                                  QWidget* parent)
{
    auto* page = new QWidget(parent);
    auto* outer = inputs.mobile ? static_cast<QBoxLayout*>(new QVBoxLayout(page)) : new QHBoxLayout(page);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(0);

    auto* search = new QLineEdit(inputs.query, page);
    search->setObjectName(QStringLiteral("templateSearch"));
    search->setProperty("dense", true);
    search->setPlaceholderText(QStringLiteral("Поиск по шаблонам"));
    search->addAction(appQIcon(AppIcon::Search, AppColors::textMuted()), QLineEdit::LeadingPosition);
    QObject::connect(search, &QLineEdit::textEdited, page, actions.queryEdited);

    QString categoryLabel;
    for (const TemplateCategory& category : templateCategories()) {
        if (category.id == inputs.categoryId)
            categoryLabel = category.label;
    }
    auto* close = galleryIconButton(AppIcon::Close, AppColors::textSecondary(), QStringLiteral("Закрыть"), page);
    QObject::connect(close, &QToolButton::clicked, page, actions.close);
    AppTextStyle bold = AppTextStyles::sectionTitle();
    bold.font.setWeight(QFont::Bold);

    auto* right = new QWidget(page);
    auto* rightColumn = new QVBoxLayout(right);
    rightColumn->setContentsMargins(0, 0, 0, 0);
    rightColumn->setSpacing(0);
    if (inputs.mobile) {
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
            auto* chip = new Chip(category.label, page);
            chip->setObjectName(QStringLiteral("category:") + category.id);
            chip->setSelected(category.id == inputs.categoryId);
            // Choosing rebuilds this page, so the choice waits until the click has returned.
            QObject::connect(chip, &Chip::clicked, chip,
                             [select = actions.selectCategory, id = category.id] { select(id); }, Qt::QueuedConnection);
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
        for (const TemplateCategory& category : templateCategories()) {
            leftColumn->addWidget(new CategoryRow(category, category.id == inputs.categoryId,
                                                  [select = actions.selectCategory, id = category.id] { select(id); },
                                                  left));
        }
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

    if (inputs.shown.isEmpty()) {
        const bool mine = inputs.categoryId == kMyTemplatesCategoryId;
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
        for (const ProjectTemplate& entry : inputs.shown)
            grid->addCard(new TemplateCard(entry, [open = actions.open, entry] { open(entry); }));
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
    return page;
}

} // namespace korvane
