/*
 * Builds the display panel and keeps its controls in step with the stored display options. A
 * user's choice takes the options now shown, changes a copy and passes it to save, which writes it
 * through the controller under the panel's scope. The way back is separate: when the watched
 * options, the label list or the completed value given from outside report a change, refresh sets
 * the controls from them. The controls thus hold no state of their own that a save would read,
 * apart from the item just picked.
 */
#include "features/display/presentation/display_panel_content.h"

#include "database/daos/label_dao.h"
#include "database/korvane_database.h"
#include "shared/widgets/app_icon.h"
#include "shared/widgets/choice_combo.h"
#include "features/display/application/display_options_controller.h"
#include "features/display/application/display_providers.h"
#include "database/database_providers.h"
#include "shared/theme/app_colors.h"
#include "shared/theme/app_text_styles.h"
#include "shared/widgets/app_button.h"
#include "shared/widgets/app_label.h"
#include "shared/widgets/user_write.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QDebug>
#include <QHBoxLayout>
#include <QPainter>
#include <QSignalBlocker>
#include <QVBoxLayout>

namespace korvane {

// One of the three layout tabs: icon over label, outlined and tinted when current.
class DisplayLayoutTab : public QAbstractButton
{
public:
    DisplayLayoutTab(DisplayLayout layout, AppIcon icon, QWidget* parent)
        : QAbstractButton(parent)
        , m_layout(layout)
        , m_icon(icon)
    {
        setText(displayChoiceLabel(layout));
        // Checkable only to hold the current mark; the tabs are in no button group, and refresh
        // checks the one that matches the options.
        setCheckable(true);
        setCursor(Qt::PointingHandCursor);
        setObjectName(QStringLiteral("layoutTab:") + displayChoiceName(layout));
        // Expanding across, so the tabs share the row's width; the height stays at the hint's 58.
        setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    }

    DisplayLayout layout() const { return m_layout; }
    QSize sizeHint() const override { return {88, 58}; }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        const bool current = isChecked();
        const QColor tone = current ? AppColors::accent() : AppColors::textSecondary();
        painter.setPen(QPen(current ? AppColors::accent() : AppColors::borderMuted(), current ? 1.5 : 1));
        painter.setBrush(current ? withOpacity(AppColors::accent(), 0.12)
                                 : (underMouse() ? AppColors::surfaceHover() : AppColors::surface()));
        // Inset by 1 so that the 1.5 px outline of the current tab is not clipped.
        painter.drawRoundedRect(QRectF(rect()).adjusted(1, 1, -1, -1), 10, 10);
        paintAppIcon(painter, m_icon, QRectF(width() / 2.0 - 10, 9, 20, 20), tone);
        QFont font = AppTextStyles::caption().font;
        font.setWeight(current ? QFont::DemiBold : QFont::Normal);
        painter.setFont(font);
        painter.setPen(current ? AppColors::accent() : AppColors::textPrimary());
        // The icon ends at y = 29 and the label starts at 32. The elision uses the same width() -
        // 8 as the box, so a long label ends in an ellipsis and is not cut.
        painter.drawText(QRectF(4, 32, width() - 8, height() - 36), Qt::AlignHCenter | Qt::AlignTop,
                         QFontMetrics(font).elidedText(text(), Qt::ElideRight, width() - 8));
    }

private:
    DisplayLayout m_layout;
    AppIcon m_icon;
};

// A two-state switch drawn in the theme's colours.
class DisplaySwitch : public QAbstractButton
{
public:
    explicit DisplaySwitch(QWidget* parent)
        : QAbstractButton(parent)
    {
        setCheckable(true);
        setCursor(Qt::PointingHandCursor);
    }

    QSize sizeHint() const override { return {40, 22}; }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        const QRectF track = QRectF(rect()).adjusted(1, 1, -1, -1);
        painter.setPen(Qt::NoPen);
        painter.setBrush(isChecked() ? AppColors::accent() : AppColors::border());
        painter.drawRoundedRect(track, track.height() / 2, track.height() / 2);
        // At the hinted 40 x 22 the track is 38 x 20 and the knob 16 wide, with 2 px round it: x
        // is 3 when off and 39 - 2 - 16 = 21 when on.
        const double knob = track.height() - 4;
        const double x = isChecked() ? track.right() - 2 - knob : track.left() + 2;
        painter.setBrush(QColor(Qt::white));
        painter.drawEllipse(QRectF(x, track.top() + 2, knob, knob));
    }
};

namespace {

QWidget* divider(QWidget* parent)
{
    auto* line = new QWidget(parent);
    line->setFixedHeight(1);
    // Has Qt paint the background that the style sheet gives this bare widget.
    line->setAttribute(Qt::WA_StyledBackground);
    line->setStyleSheet(QStringLiteral("background: %1;").arg(AppColors::borderMuted().name()));
    return line;
}

QString comboStyle()
{
    // The five colours fill %1 to %5 in the order of the arguments; %1, %2 and %3 serve both the
    // closed box and its popup list. The sheet is set on the panel and reaches the combos as its
    // children.
    return QStringLiteral("QComboBox { background: %1; color: %2; border: 1px solid %3; border-radius: 8px;"
                          " padding: 4px 26px 4px 10px; min-height: 20px; }"
                          "QComboBox:hover { border-color: %4; }"
                          "QComboBox::drop-down { border: none; width: 18px; }"
                          "QComboBox QAbstractItemView { background: %1; color: %2; border: 1px solid %3;"
                          " selection-background-color: %5; selection-color: %2; padding: 4px; }")
        .arg(AppColors::surface().name(), AppColors::textPrimary().name(), AppColors::borderMuted().name(),
             AppColors::border().name(), AppColors::surfaceHover().name());
}

template<typename Choice>
void fillChoices(QComboBox* combo, std::initializer_list<Choice> values)
{
    // The label is what the user sees; the name goes in as item data, by which selectChoice finds
    // the row and the pick handlers read the choice. The rows can therefore be reordered or
    // relabelled freely.
    for (Choice value : values)
        combo->addItem(displayChoiceLabel(value), displayChoiceName(value));
}

template<typename Choice>
void selectChoice(QComboBox* combo, Choice value)
{
    // A value that was not among the filled choices gives findData -1, which leaves the combo with
    // nothing selected.
    combo->setCurrentIndex(combo->findData(displayChoiceName(value)));
}

} // namespace

// `inputs` is moved into m_inputs, so the later initialisers and the body must read m_inputs and
// not the parameter. m_options follows the options of one scope, and m_labels is a live query over
// the labels.
DisplayPanelContent::DisplayPanelContent(ProviderScope& scope, DisplayPanelInputs inputs, QWidget* parent)
    : QWidget(parent)
    , m_inputs(std::move(inputs))
    , m_options(displayOptionsProvider.watch(scope, m_inputs.scope))
    , m_labels(scope.read(databaseProvider)->labelDao().watchLabels())
    , m_controller(scope.read(displayOptionsControllerProvider))
{
    setObjectName(QStringLiteral("displayPanel"));
    setStyleSheet(comboStyle());
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(16, 14, 16, 14);
    column->setSpacing(10);

    column->addWidget(new AppLabel(QStringLiteral("Раскладка"), AppTextStyles::caption().withColor(AppColorToken::TextMuted), this));
    auto* tabs = new QHBoxLayout;
    tabs->setSpacing(8);
    const std::pair<DisplayLayout, AppIcon> layouts[] = {{DisplayLayout::List, AppIcon::ListLayout},
                                                             {DisplayLayout::Board, AppIcon::BoardLayout},
                                                             {DisplayLayout::Calendar, AppIcon::CalendarMonth}};
    for (const auto& [layout, icon] : layouts) {
        auto* tab = new DisplayLayoutTab(layout, icon, this);
        connect(tab, &QAbstractButton::clicked, this, [this, layout] {
            // Starting from the shown options keeps the other settings as they are; only the
            // layout differs in what is saved.
            save(shownOptions().copyWith([&](DisplayOptions& o) { o.layout = layout; }));
        });
        m_tabs.append(tab);
        tabs->addWidget(tab);
    }
    column->addLayout(tabs);

    // Without this row m_completed is not set here, and refresh checks it before use.
    if (m_inputs.offerCompleted) {
        column->addWidget(divider(this));
        auto* row = new QHBoxLayout;
        auto* title = new AppLabel(QStringLiteral("Выполненные задачи"), AppTextStyles::body(), this);
        m_completed = new DisplaySwitch(this);
        m_completed->setObjectName(QStringLiteral("completedSwitch"));
        m_completed->setAccessibleName(QStringLiteral("Выполненные задачи"));
        row->addWidget(title, 1);
        row->addWidget(m_completed);
        column->addLayout(row);
        connect(m_completed, &QAbstractButton::clicked, this, [this](bool shown) {
            // A caller's callback takes the new state over completely: the options are then not
            // saved. Without one, the switch edits showCompleted in the options. The signal is
            // clicked, which setChecked in refresh does not emit.
            if (m_inputs.onCompletedChanged) {
                m_inputs.onCompletedChanged(shown);
                return;
            }
            save(shownOptions().copyWith([&](DisplayOptions& o) { o.showCompleted = shown; }));
        });
        // A value from outside decides the switch's state, so its changes must lead to a refresh
        // as the options' changes do.
        if (m_inputs.completedValue)
            connect(m_inputs.completedValue.get(), &LiveValueBase::changed, this, &DisplayPanelContent::refresh);
    }

    column->addWidget(divider(this));
    column->addWidget(new AppLabel(QStringLiteral("Сортировка"), AppTextStyles::caption().withColor(AppColorToken::TextMuted), this));
    m_groupBy = addChoiceRow(column, QStringLiteral("Группировка"), QStringLiteral("groupByChoice"));
    fillChoices(m_groupBy, {DisplayGroupBy::None, DisplayGroupBy::Priority, DisplayGroupBy::DueDate,
                            DisplayGroupBy::Project, DisplayGroupBy::Label});
    m_sortBy = addChoiceRow(column, QStringLiteral("Сортировка"), QStringLiteral("sortByChoice"));
    fillChoices(m_sortBy, {DisplaySortBy::Manual, DisplaySortBy::Smart, DisplaySortBy::Name, DisplaySortBy::DueDate,
                           DisplaySortBy::Priority, DisplaySortBy::CreatedAt});

    column->addWidget(divider(this));
    column->addWidget(new AppLabel(QStringLiteral("Фильтр"), AppTextStyles::caption().withColor(AppColorToken::TextMuted), this));
    m_due = addChoiceRow(column, QStringLiteral("Срок"), QStringLiteral("dueChoice"));
    fillChoices(m_due, {DisplayDueFilter::All, DisplayDueFilter::Today, DisplayDueFilter::Overdue,
                        DisplayDueFilter::Week, DisplayDueFilter::None});
    m_priority = addChoiceRow(column, QStringLiteral("Приоритет"), QStringLiteral("priorityChoice"));
    fillChoices(m_priority, {DisplayPriorityFilter::All, DisplayPriorityFilter::P1, DisplayPriorityFilter::P2,
                             DisplayPriorityFilter::P3, DisplayPriorityFilter::P4});
    // Left empty here: its rows depend on the labels in the database, so refresh fills it.
    m_label = addChoiceRow(column, QStringLiteral("Метка"), QStringLiteral("labelChoice"));

    // Ties a combo to one field of the options. QComboBox::activated comes only from the user's
    // choice, not from setCurrentIndex, so refresh can select rows without causing a save. `apply`
    // is captured by value because the connection outlives this constructor.
    auto pick = [this](QComboBox* combo, auto apply) {
        connect(combo, &QComboBox::activated, this, [this, combo, apply](int index) {
            save(shownOptions().copyWith([&](DisplayOptions& o) { apply(o, combo->itemData(index).toString()); }));
        });
    };
    pick(m_groupBy, [](DisplayOptions& o, const QString& name) {
        // A name that is no known choice leaves the field as it was.
        o.groupBy = displayChoiceFromName<DisplayGroupBy>(name).value_or(o.groupBy);
    });
    pick(m_sortBy, [](DisplayOptions& o, const QString& name) {
        o.sortBy = displayChoiceFromName<DisplaySortBy>(name).value_or(o.sortBy);
    });
    pick(m_due, [](DisplayOptions& o, const QString& name) {
        o.dueFilter = displayChoiceFromName<DisplayDueFilter>(name).value_or(o.dueFilter);
    });
    pick(m_priority, [](DisplayOptions& o, const QString& name) {
        o.priorityFilter = displayChoiceFromName<DisplayPriorityFilter>(name).value_or(o.priorityFilter);
    });
    pick(m_label, [](DisplayOptions& o, const QString& value) {
        // Only the "any" row clears the filter. The "no label" row is stored as its marker
        // kNoLabel, in the same string field that otherwise holds a label's name.
        o.labelFilter = value == DisplayOptions::kAnyLabel ? std::nullopt : std::optional<QString>(value);
    });

    m_reset = new AppButton(QStringLiteral("Сбросить фильтры"), AppButtonVariant::Ghost, this);
    m_reset->setObjectName(QStringLiteral("resetFilters"));
    m_reset->setAppIcon(AppIcon::Close);
    m_reset->setCompact(true);
    connect(m_reset, &AppButton::clicked, this, [this] {
        // Resets the three filters in one save; layout, grouping, sorting and the completed
        // setting are kept.
        save(shownOptions().copyWith([](DisplayOptions& o) {
            o.dueFilter = DisplayDueFilter::All;
            o.priorityFilter = DisplayPriorityFilter::All;
            o.labelFilter.reset();
        }));
    });
    auto* resetRow = new QHBoxLayout;
    resetRow->addStretch(1);
    resetRow->addWidget(m_reset);
    column->addLayout(resetRow);

    connect(m_options.get(), &LiveValueBase::changed, this, &DisplayPanelContent::refresh);
    connect(m_labels.get(), &LiveQueryBase::changed, this, &DisplayPanelContent::refresh);
    // The live values may already hold data, for which no change signal would come, so the first
    // fill is done by hand. It needs the controls above to exist.
    refresh();
}

DisplayPanelContent::~DisplayPanelContent() = default;

// Adds a row with the label on the left and an empty combo on the right, and returns the combo for
// the caller to fill. The label takes the spare width and the combos are all 156 wide, so they
// line up in a column. The combo carries the label as its accessible name, since the visible text
// is a widget of its own.
QComboBox* DisplayPanelContent::addChoiceRow(QVBoxLayout* column, const QString& label, const QString& objectName)
{
    auto* row = new QHBoxLayout;
    row->setSpacing(12);
    row->addWidget(new AppLabel(label, AppTextStyles::body(), this), 1);
    auto* combo = new ChoiceCombo(this);
    combo->setObjectName(objectName);
    combo->setAccessibleName(label);
    combo->setFixedWidth(156);
    row->addWidget(combo);
    column->addLayout(row);
    return combo;
}

DisplayOptions DisplayPanelContent::shownOptions() const
{
    // Loading or failed: the defaults are shown and edited.
    return m_options->value().hasData() ? m_options->value().value() : DisplayOptions();
}

// Touches no control: what the panel shows changes when m_options reports the new value and
// refresh runs.
void DisplayPanelContent::save(const DisplayOptions& options)
{
    runUserWrite(this, [&] { m_controller->save(m_inputs.scope, options); });
}

void DisplayPanelContent::refresh()
{
    const DisplayOptions options = shownOptions();
    for (DisplayLayoutTab* tab : m_tabs) {
        // Setting the mark from the options is not a user's action, so no signal of the tab may go
        // out.
        const QSignalBlocker block(tab);
        tab->setChecked(tab->layout() == options.layout);
    }
    if (m_completed) {
        const QSignalBlocker block(m_completed);
        // Three cases: an outside value with data gives the state; an outside value still without
        // data shows the switch off, whatever the options say; with no outside value showCompleted
        // counts.
        const bool shown = m_inputs.completedValue && m_inputs.completedValue->value().hasData()
            ? m_inputs.completedValue->value().value()
            : (m_inputs.completedValue ? false : options.showCompleted);
        m_completed->setChecked(shown);
    }
    // No blocker is needed for these four, as their handlers listen to activated only.
    selectChoice(m_groupBy, options.groupBy);
    selectChoice(m_sortBy, options.sortBy);
    selectChoice(m_due, options.dueFilter);
    selectChoice(m_priority, options.priorityFilter);

    // Stays empty until the labels have loaded, so the label combo then offers just its two fixed
    // rows.
    QStringList names;
    if (m_labels->value().hasData()) {
        for (const LabelEntry& label : m_labels->value().value())
            names.append(label.name);
    }
    {
        // Clearing and refilling moves the current index several times; the blocker keeps those
        // passing states from being signalled. The inner braces end it before the reset button is
        // updated.
        const QSignalBlocker block(m_label);
        m_label->clear();
        m_label->addItem(QStringLiteral("Все"), DisplayOptions::kAnyLabel);
        m_label->addItem(QStringLiteral("Без метки"), DisplayOptions::kNoLabel);
        for (const QString& name : names)
            m_label->addItem(name, name);
        // The list was rebuilt, so the selection has to be found again by its data. If no row
        // matches, findData gives -1 and max turns it into 0, the "any" row, so the combo is not
        // left blank.
        m_label->setCurrentIndex(std::max(0, m_label->findData(normalizeLabelFilter(options.labelFilter, names))));
    }
    // The reset button takes up room only while the options report an active filter.
    m_reset->setVisible(options.hasActiveFilters());
}

} // namespace korvane
