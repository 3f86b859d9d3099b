/*
 * Lays out the template gallery once, for a phone or a desktop, and then changes it in place. The
 * constructor builds the search field, the category marks and an empty results area; no category
 * is marked and no card exists until the first setContent call. Clicks and typing leave through
 * the callbacks, and the page filters nothing itself: what it shows comes in through setContent.
 * That call compares the new content with the last and runs markCategory and showTemplates as far
 * as needed.
 */
#include "features/templates/presentation/template_browse_page.h"

#include "features/templates/presentation/gallery_icon_button.h"
#include "features/templates/presentation/template_card.h"
#include "features/templates/presentation/template_categories.h"
#include "shared/theme/app_colors.h"
#include "shared/theme/app_text_styles.h"
#include "shared/widgets/app_button.h"
#include "shared/widgets/app_icon.h"
#include "shared/widgets/app_icon_view.h"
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
    // m_mark is built from m_icon, so m_icon must stay declared before it: members are initialized
    // in declaration order, whatever the order of this list.
    CategoryRow(const TemplateCategory& category, std::function<void()> onClick, QWidget* parent)
        : QWidget(parent)
        , m_icon(category.id == kAllTemplatesCategoryId ? AppIcon::Grid
                     : category.id == kMyTemplatesCategoryId ? AppIcon::Person
                                                             : AppIcon::StarFilled)
        , m_onClick(std::move(onClick))
        , m_mark(new AppIconView(m_icon, 18, AppColorToken::TextSecondary, this))
        , m_label(new AppLabel(category.label, AppTextStyles::body(), this))
    {
        setObjectName(QStringLiteral("category:") + category.id);
        setCursor(Qt::PointingHandCursor);
        setFixedHeight(38);
        auto* row = new QHBoxLayout(this);
        row->setContentsMargins(10, 0, 10, 0);
        row->setSpacing(10);
        row->addWidget(m_mark);
        row->addWidget(m_label, 1);
        setAttribute(Qt::WA_StyledBackground, true);
        setSelected(false);
    }

    void setSelected(bool selected)
    {
        m_mark->setTone(selected ? AppColorToken::Accent : AppColorToken::TextSecondary);
        // Starts from a fresh body style, so the heavier weight of an earlier selection does not
        // linger.
        AppTextStyle style = AppTextStyles::body();
        if (selected)
            style.font.setWeight(QFont::DemiBold);
        m_label->setTextStyle(style);
        m_label->setTone(selected ? AppColorToken::TextPrimary : AppColorToken::TextSecondary);
        setStyleSheet(selected ? QStringLiteral("QWidget#%1 { background: %2; border-radius: 8px; }")
                                     .arg(objectName(), AppColors::surface().name())
                               : QString());
    }

protected:
    void mouseReleaseEvent(QMouseEvent*) override
    {
        if (m_onClick)
            m_onClick();
    }

private:
    AppIcon m_icon;
    std::function<void()> m_onClick;
    AppIconView* m_mark;
    AppLabel* m_label;
};

} // namespace

// m_heading is made in the desktop branch alone and stays null on a phone. It starts empty;
// markCategory fills it in.
TemplateBrowsePage::TemplateBrowsePage(bool mobile, const QString& query, TemplateBrowseActions actions,
                                       QWidget* parent)
    : QWidget(parent)
    , m_mobile(mobile)
    , m_actions(std::move(actions))
    , m_search(new QLineEdit(query, this))
{
    // The cast gives the conditional a common type, since QVBoxLayout* and QHBoxLayout* do not
    // convert to each other.
    auto* outer = mobile ? static_cast<QBoxLayout*>(new QVBoxLayout(this)) : new QHBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(0);

    m_search->setObjectName(QStringLiteral("templateSearch"));
    m_search->setProperty("dense", true);
    m_search->setPlaceholderText(QStringLiteral("Поиск по шаблонам"));
    m_search->addAction(appQIcon(AppIcon::Search, AppColors::textMuted()), QLineEdit::LeadingPosition);
    // textEdited reports the user's typing but not setText, so text set from code does not come
    // back as a new query.
    connect(m_search, &QLineEdit::textEdited, this, [this](const QString& text) {
        if (m_actions.queryEdited)
            m_actions.queryEdited(text);
    });

    auto* close = galleryIconButton(AppIcon::Close, AppColors::textSecondary(), QStringLiteral("Закрыть"), this);
    connect(close, &QToolButton::clicked, this, [this] {
        if (m_actions.close)
            m_actions.close();
    });
    AppTextStyle bold = AppTextStyles::sectionTitle();
    bold.font.setWeight(QFont::Bold);

    auto* right = new QWidget(this);
    auto* rightColumn = new QVBoxLayout(right);
    rightColumn->setContentsMargins(0, 0, 0, 0);
    rightColumn->setSpacing(0);
    if (mobile) {
        auto* header = new QHBoxLayout;
        header->setContentsMargins(16, 8, 8, 8);
        header->addWidget(new AppLabel(QStringLiteral("Шаблоны"), bold, this), 1);
        header->addWidget(close);
        outer->addLayout(header);
        auto* searchRow = new QHBoxLayout;
        searchRow->setContentsMargins(16, 0, 16, 8);
        searchRow->addWidget(m_search);
        outer->addLayout(searchRow);
        auto* chips = new QHBoxLayout;
        chips->setContentsMargins(16, 0, 16, 4);
        chips->setSpacing(6);
        buildCategories(chips, this);
        chips->addStretch(1);
        outer->addLayout(chips);
        outer->addWidget(right, 1);
    } else {
        auto* left = new QWidget(this);
        // The margins of 16 on both sides leave 208 for the search field and the category rows.
        left->setFixedWidth(240);
        auto* leftColumn = new QVBoxLayout(left);
        leftColumn->setContentsMargins(16, 18, 16, 16);
        leftColumn->setSpacing(6);
        leftColumn->addWidget(new AppLabel(QStringLiteral("Шаблоны"), bold, left));
        leftColumn->addSpacing(8);
        leftColumn->addWidget(m_search);
        leftColumn->addSpacing(8);
        buildCategories(leftColumn, left);
        leftColumn->addStretch(1);
        outer->addWidget(left);
        auto* line = new QFrame(this);
        line->setFixedWidth(1);
        line->setStyleSheet(QStringLiteral("background: %1;").arg(AppColors::borderMuted().name()));
        outer->addWidget(line);
        auto* header = new QHBoxLayout;
        header->setContentsMargins(16, 14, 10, 6);
        m_heading = new AppLabel(QString(), AppTextStyles::sectionTitle(), right);
        m_heading->setObjectName(QStringLiteral("categoryHeading"));
        header->addWidget(m_heading, 1);
        header->addWidget(close);
        rightColumn->addLayout(header);
        outer->addWidget(right, 1);
    }
    // Added after the branch, so on a desktop the results come below the heading row that is
    // already in rightColumn.
    m_results = new QVBoxLayout;
    m_results->setContentsMargins(0, 0, 0, 0);
    m_results->setSpacing(0);
    rightColumn->addLayout(m_results, 1);

    // Has no parent yet: setWidget below hands it to the scroll area. The style rule names the
    // holder so that it does not spread to the cards inside.
    auto* holder = new QWidget;
    holder->setObjectName(QStringLiteral("templateGridHolder"));
    holder->setStyleSheet(QStringLiteral("QWidget#templateGridHolder { background: transparent; }"));
    m_gridColumn = new QVBoxLayout(holder);
    m_gridColumn->setContentsMargins(16, 16, 16, 16);
    // The grid is later inserted at index 0, above this stretch, which keeps a short grid at the
    // top.
    m_gridColumn->addStretch(1);
    m_scroll = makePlainScrollArea(right);
    m_scroll->setWidget(holder);
    m_results->addWidget(m_scroll, 1);
}

// Appends one mark per category in the order of templateCategories(), and markCategory pairs the
// two by index, so both must walk the same order. A Chip reports clicks by signal; a CategoryRow
// takes the callback directly, having no Q_OBJECT to declare a signal with.
void TemplateBrowsePage::buildCategories(QBoxLayout* into, QWidget* owner)
{
    for (const TemplateCategory& category : templateCategories()) {
        // Copies the id, because `category` refers into a temporary list that is gone once the
        // loop ends.
        const auto select = [this, id = category.id] {
            if (m_actions.selectCategory)
                m_actions.selectCategory(id);
        };
        if (m_mobile) {
            auto* chip = new Chip(category.label, owner);
            chip->setObjectName(QStringLiteral("category:") + category.id);
            connect(chip, &Chip::clicked, this, select);
            into->addWidget(chip);
            m_categoryMarks << chip;
        } else {
            auto* row = new CategoryRow(category, select, owner);
            into->addWidget(row);
            m_categoryMarks << row;
        }
    }
}

// Until the first call m_showsAny is false and forces both steps, even for an empty id and an
// empty list, which would equal the initial members. Later, a new query within the same category
// leaves the marks alone and reaches showTemplates if the list differs. The members are stored
// last because both comparisons need the former values.
void TemplateBrowsePage::setContent(const QString& categoryId, const QList<ProjectTemplate>& shown)
{
    if (categoryId != m_categoryId || !m_showsAny)
        markCategory(categoryId);
    if (!m_showsAny || categoryId != m_categoryId || shown != m_shown)
        showTemplates(categoryId, shown);
    m_categoryId = categoryId;
    m_shown = shown;
    m_showsAny = true;
}

// An id that matches no category unselects the marks and leaves the heading as it was. Whatever is
// not a Chip is cast to CategoryRow unchecked, so m_categoryMarks must hold no third kind of
// widget.
void TemplateBrowsePage::markCategory(const QString& categoryId)
{
    const QList<TemplateCategory>& categories = templateCategories();
    for (qsizetype i = 0; i < categories.size() && i < m_categoryMarks.size(); ++i) {
        const bool selected = categories.at(i).id == categoryId;
        if (auto* chip = qobject_cast<Chip*>(m_categoryMarks.at(i)))
            chip->setSelected(selected);
        else
            static_cast<CategoryRow*>(m_categoryMarks.at(i))->setSelected(selected);
        if (selected && m_heading)
            m_heading->setText(categories.at(i).label);
    }
}

void TemplateBrowsePage::showTemplates(const QString& categoryId, const QList<ProjectTemplate>& shown)
{
    // A template that shows the same keeps its card (it may be under the pointer);
    // the grid lets the others go. The hint is made anew only when its wording changes.
    m_scroll->setVisible(!shown.isEmpty());
    const bool mine = categoryId == kMyTemplatesCategoryId;
    // Drops the hint when there are templates to show or when its wording belongs to the other
    // case. With nothing found, going from the user's own templates to another category replaces
    // it, while more fruitless typing there keeps it. It is hidden at once because deleteLater
    // acts only when control is back in the event loop.
    if (m_empty && (!shown.isEmpty() || m_empty->property("mine").toBool() != mine)) {
        m_results->removeWidget(m_empty);
        m_empty->hide();
        m_empty->deleteLater();
        m_empty = nullptr;
    }
    if (shown.isEmpty() && !m_empty) {
        m_empty = new EmptyState(
            mine ? QStringLiteral("Своих шаблонов пока нет") : QStringLiteral("Ничего не найдено"),
            mine ? QStringLiteral("Откройте меню проекта и выберите «Сохранить как шаблон» - он появится здесь на всех "
                                  "устройствах.")
                 : QStringLiteral("Попробуйте изменить запрос или категорию."),
            std::nullopt, {}, this);
        m_empty->setObjectName(QStringLiteral("templatesEmpty"));
        m_empty->setProperty("mine", mine);
        m_results->insertWidget(0, m_empty, 1);
    }
    // Made without a parent; insertWidget gives it to the holder that m_gridColumn lays out.
    if (!m_grid) {
        m_grid = new ProjectGrid(nullptr, 280, 236, 12);
        m_grid->setObjectName(QStringLiteral("templateGrid"));
        m_gridColumn->insertWidget(0, m_grid);
    }
    // take() yields a null widget for an id without a card, so new and changed templates both get
    // a fresh card. Because the card is taken out and not just looked up, a second entry with the
    // same id gets a card of its own, and no widget enters the grid twice.
    QHash<QString, std::pair<ProjectTemplate, QWidget*>> kept;
    QList<QWidget*> cards;
    for (const ProjectTemplate& entry : shown) {
        auto held = m_cards.take(entry.id);
        if (!held.second || held.first != entry) {
            held = {entry, new TemplateCard(entry, [this, entry] {
                        if (m_actions.open)
                            m_actions.open(entry);
                    })};
        }
        kept.insert(entry.id, held);
        cards << held.second;
    }
    // Replaces the old map, whose remaining entries point to cards the grid is about to let go.
    m_cards = kept;
    m_grid->setCards(cards);
}

} // namespace korvane
