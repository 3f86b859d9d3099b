/*
 * Lets the user choose which quick-add buttons appear and in what order. m_actions is the only
 * state the view is drawn from: the preview and the shown rows follow its order, and the hidden
 * rows are derived from it. Clicks and drags never edit it. They work out a new list and hand it
 * to m_store, and the widget changes only when setActions brings a different list back, so the
 * owner has to feed stored changes in again. The frame is built once in the constructor, while
 * refresh switches parts on or off and updates the rows.
 */
#include "features/settings/presentation/quick_add_actions_setting.h"

#include "features/settings/domain/quick_add_action_edits.h"
#include "shared/widgets/app_icon_view.h"
#include "shared/theme/app_colors.h"
#include "shared/theme/app_text_styles.h"
#include "shared/widgets/app_label.h"
#include "shared/widgets/keyed_widgets.h"
#include "shared/widgets/wrap_layout.h"

#include <QHBoxLayout>
#include <QMouseEvent>
#include <QPainter>
#include <QToolButton>
#include <QVBoxLayout>

namespace korvane {

namespace {

AppIcon iconOf(QuickAddAction action)
{
    switch (action) {
    case QuickAddAction::DueDate:
        return AppIcon::CalendarDay;
    case QuickAddAction::Deadline:
        return AppIcon::FlagCircle;
    case QuickAddAction::Priority:
        return AppIcon::Flag;
    case QuickAddAction::Reminder:
        return AppIcon::Alarm;
    }
    // Reached only by a value that none of the cases names. Without a default label, a compiler
    // that checks enum switches can still point out a new action that lacks an icon.
    return AppIcon::Flag;
}

AppLabel* heading(const QString& text, QWidget* parent)
{
    return new AppLabel(text, AppTextStyles::sectionTitle(), parent);
}

AppLabel* mutedCaption(const QString& text, QWidget* parent)
{
    auto* label = new AppLabel(text, AppTextStyles::caption(), parent);
    label->setTone(AppColorToken::TextMuted);
    label->setWordWrap(true);
    return label;
}

// A pill of the preview: outline, icon and label; it does not react to clicks.
class PreviewPill : public QWidget
{
public:
    PreviewPill(QuickAddAction action, QWidget* parent)
        : QWidget(parent)
    {
        // Mouse events pass on to whatever lies beneath the pill; its children never see them
        // either.
        setAttribute(Qt::WA_TransparentForMouseEvents);
        auto* row = new QHBoxLayout(this);
        row->setContentsMargins(8, 4, 10, 4);
        row->setSpacing(4);
        row->addWidget(new AppIconView(iconOf(action), 14, AppColorToken::TextSecondary, this));
        AppTextStyle style = AppTextStyles::caption();
        style.font.setPixelSize(AppTextStyles::scaled(12));
        style.font.setLetterSpacing(QFont::AbsoluteSpacing, 0.2);
        auto* label = new AppLabel(quickAddActionLabel(action), style, this);
        label->setTone(AppColorToken::TextSecondary);
        row->addWidget(label);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(QPen(AppColors::borderMuted(), 1));
        painter.setBrush(Qt::NoBrush);
        // A 1 px pen is centred on its path, so the half-pixel inset keeps the whole stroke inside
        // the widget. A 60 x 24 pill gets a 59 x 23 box with radius 11.5, which makes both ends
        // half circles.
        const QRectF box = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
        painter.drawRoundedRect(box, box.height() / 2, box.height() / 2);
    }
};

// A column of rows kept by key.
QVBoxLayout* rowColumn(QWidget* parent, QVBoxLayout* into)
{
    // The rows get a container of their own, so the returned column holds nothing else. The
    // container takes the next free place in `into`, which makes the moment of the call decide
    // where the rows appear.
    auto* list = new QWidget(parent);
    auto* column = new QVBoxLayout(list);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    into->addWidget(list);
    return column;
}

// Pairs each action's key with a builder for its widget, in list order. The builder holds its own
// copies of `make` and `action`, so it stays usable after this function has returned.
QList<KeyedWidget> entriesFor(const QList<QuickAddAction>& actions, std::function<QWidget*(QuickAddAction)> make)
{
    QList<KeyedWidget> entries;
    for (QuickAddAction action : actions)
        entries.append({quickAddActionKey(action), {}, [make, action] { return make(action); }});
    return entries;
}

// The drag handle of a shown row: dragging it moves the row within the shown list.
class DragHandle : public QWidget
{
public:
    using Moved = std::function<void(int offset)>;

    DragHandle(Moved moved, QWidget* parent)
        : QWidget(parent)
        , m_moved(std::move(moved))
    {
        // The 20 px icon is centred by hand: (36 - 20) / 2 = 8. A change of either size has to
        // change the offset too.
        setFixedSize(36, 36);
        setCursor(Qt::OpenHandCursor);
        setObjectName(QStringLiteral("dragHandle"));
        setToolTip(QStringLiteral("Перетащите, чтобы изменить порядок"));
        (new AppIconView(AppIcon::DragHandle, 20, AppColorToken::TextMuted, this))->move(8, 8);
    }

protected:
    void mousePressEvent(QMouseEvent* event) override
    {
        // Screen coordinates measure the pointer's travel even if the handle itself shifts during
        // the drag.
        m_start = event->globalPosition().y();
        setCursor(Qt::ClosedHandCursor);
    }
    // The move is reported once, on release; nothing is reordered while the pointer is still
    // travelling. The offset is positive downwards.
    void mouseReleaseEvent(QMouseEvent* event) override
    {
        setCursor(Qt::OpenHandCursor);
        const int offset = int(event->globalPosition().y() - m_start);
        // Up to 4 px of travel counts as a click with an unsteady hand. The offset is cut to whole
        // pixels first, so 4.9 is still ignored and 5 is reported.
        if (std::abs(offset) > 4)
            m_moved(offset);
    }

private:
    Moved m_moved;
    double m_start = 0;
};

} // namespace

// The order of the calls on `body` is the order on screen, including the place where rowColumn
// inserts the shown rows. Child widgets belong to their Qt parents, while the three KeyedWidgets
// are owned through the unique_ptr members.
QuickAddActionsSetting::QuickAddActionsSetting(Store store, QWidget* parent)
    : QWidget(parent)
    , m_store(std::move(store))
{
    setObjectName(QStringLiteral("quickAddActionsSetting"));
    auto* body = new QVBoxLayout(this);
    body->setContentsMargins(8, 0, 8, 0);
    body->setSpacing(0);
    body->addWidget(mutedCaption(QStringLiteral("Кнопки в форме быстрого добавления. Скрытая кнопка не отключает ввод "
                                                "текстом - «завтра», «p1», «напомни…» работают всегда."),
                                 this));
    body->addSpacing(12);
    body->addWidget(heading(QStringLiteral("Предпросмотр"), this));
    body->addSpacing(8);
    m_noPreview = mutedCaption(QStringLiteral("Кнопок нет"), this);
    body->addWidget(m_noPreview);
    m_preview = new QWidget(this);
    m_preview->setObjectName(QStringLiteral("quickAddPreview"));
    auto* wrap = new WrapLayout(m_preview, 8);
    wrap->setContentsMargins(0, 0, 0, 0);
    m_pills = std::make_unique<KeyedWidgets>(wrap);
    body->addWidget(m_preview);
    body->addSpacing(16);
    body->addWidget(heading(QStringLiteral("Показываются"), this));
    body->addSpacing(6);
    m_allHidden = new QWidget(this);
    auto* allHiddenColumn = new QVBoxLayout(m_allHidden);
    // This padding sits inside m_allHidden, so it disappears together with the message.
    allHiddenColumn->setContentsMargins(0, 8, 0, 8);
    allHiddenColumn->addWidget(mutedCaption(QStringLiteral("Все кнопки скрыты - добавьте нужные из списка ниже."), m_allHidden));
    body->addWidget(m_allHidden);
    m_shownRows = std::make_unique<KeyedWidgets>(rowColumn(this, body));
    m_hiddenPart = new QWidget(this);
    auto* hiddenColumn = new QVBoxLayout(m_hiddenPart);
    // The gap above the heading belongs to m_hiddenPart for the same reason: with nothing hidden,
    // no blank space is left at the bottom.
    hiddenColumn->setContentsMargins(0, 16, 0, 0);
    hiddenColumn->setSpacing(0);
    hiddenColumn->addWidget(heading(QStringLiteral("Скрыты"), m_hiddenPart));
    hiddenColumn->addSpacing(6);
    m_hiddenRows = std::make_unique<KeyedWidgets>(rowColumn(m_hiddenPart, hiddenColumn));
    body->addWidget(m_hiddenPart);
    // Until setActions delivers a list, every action counts as shown.
    m_actions = allQuickAddActions();
    // Has to stay last, because refresh uses the widget pointers and all three KeyedWidgets set
    // above.
    refresh();
}

// Defined here because the header only forward-declares KeyedWidgets, and unique_ptr needs the
// complete type to delete it.
QuickAddActionsSetting::~QuickAddActionsSetting() = default;

void QuickAddActionsSetting::setActions(const QList<QuickAddAction>& actions)
{
    // The comparison includes the order, so a list with the same actions rearranged still gets
    // through to refresh.
    if (actions == m_actions && m_built)
        return;
    m_actions = actions;
    refresh();
}

// `index` counts within the shown list. m_actions stays as it is until the owner answers with
// setActions.
void QuickAddActionsSetting::hideAt(int index)
{
    m_store(withoutQuickAddActionAt(m_actions, index));
}

void QuickAddActionsSetting::show(QuickAddAction action)
{
    m_store(withQuickAddActionShown(m_actions, action));
}

void QuickAddActionsSetting::move(int from, int to)
{
    const QList<QuickAddAction> moved = reorderedQuickAddActions(m_actions, from, to);
    // A drag that ends in the same order is dropped here and causes no store call.
    if (moved != m_actions)
        m_store(moved);
}

QStringList QuickAddActionsSetting::previewLabels() const
{
    QStringList labels;
    for (QuickAddAction action : m_actions)
        labels << quickAddActionLabel(action);
    return labels;
}

QStringList QuickAddActionsSetting::shownLabels() const
{
    // The preview and the shown rows are both built from m_actions, so their labels cannot differ.
    return previewLabels();
}

QStringList QuickAddActionsSetting::hiddenLabels() const
{
    QStringList labels;
    for (QuickAddAction action : hiddenQuickAddActions(m_actions))
        labels << quickAddActionLabel(action);
    return labels;
}

// Brings every part in line with m_actions. Shown and hidden rows live in separate KeyedWidgets,
// so an action that changes sides gets a row built for that side, with the other button and with
// or without a handle.
void QuickAddActionsSetting::refresh()
{
    m_built = true;
    m_noPreview->setVisible(m_actions.isEmpty());
    m_preview->setVisible(!m_actions.isEmpty());
    m_pills->show(entriesFor(m_actions, [this](QuickAddAction action) { return new PreviewPill(action, m_preview); }));
    m_allHidden->setVisible(m_actions.isEmpty());
    m_shownRows->show(entriesFor(m_actions, [this](QuickAddAction action) { return actionRow(action, true); }));
    const QList<QuickAddAction> hidden = hiddenQuickAddActions(m_actions);
    m_hiddenPart->setVisible(!hidden.isEmpty());
    m_hiddenRows->show(entriesFor(hidden, [this](QuickAddAction action) { return actionRow(action, false); }));
}

// Turns a drag distance into a gap for move. With 44 px rows, index 1 and four actions, an offset
// of 60 gives (60 + 22) / 44 = 1 row and gap 3, so the row lands one place lower. An offset of -60
// gives -1 row and gap 0, the top.
void QuickAddActionsSetting::dragged(QuickAddAction action, int offset, int rowHeight)
{
    // Rows are one height apart; the drop gap follows from the distance dragged.
    const int index = int(m_actions.indexOf(action));
    if (index < 0)
        return;
    // Keeps the division below valid for a row that has no height yet.
    const int step = std::max(rowHeight, 1);
    // Rounds to the nearest row. Integer division cuts towards zero, so an upward drag is negated,
    // rounded and negated back; otherwise up and down would switch at different distances.
    const int rows = offset > 0 ? (offset + step / 2) / step : -((-offset + step / 2) / step);
    // Going down, the row's own lower edge is gap index + 1, hence the extra 1. A 20 px drag from
    // index 1 gives gap 2 downwards or gap 1 upwards, both touching the row itself. The clamp
    // catches drops beyond either end.
    const int gap = std::clamp(offset > 0 ? index + rows + 1 : index + rows, 0, int(m_actions.size()));
    move(index, gap);
}

// Builds one row for either list; `shown` picks the icon, the colours, the click action and
// whether there is a handle. The row is returned without a parent, so the receiver has to take it
// over.
QWidget* QuickAddActionsSetting::actionRow(QuickAddAction action, bool shown)
{
    auto* row = new QWidget;
    row->setObjectName((shown ? QStringLiteral("shown-") : QStringLiteral("hidden-")) + quickAddActionKey(action));
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 4, 0, 4);
    layout->setSpacing(0);
    auto* button = new QToolButton(row);
    button->setObjectName(QStringLiteral("toggleButton"));
    button->setToolTip(shown ? QStringLiteral("Скрыть") : QStringLiteral("Показать"));
    // The button shows only an icon, so this name tells a screen reader both the effect and the
    // action concerned.
    button->setAccessibleName(button->toolTip() + QStringLiteral(": ") + quickAddActionLabel(action));
    button->setAutoRaise(true);
    button->setCursor(Qt::PointingHandCursor);
    // The 22 px icon is centred by its offset: (36 - 22) / 2 = 7.
    button->setFixedSize(36, 36);
    (new AppIconView(shown ? AppIcon::MinusCircle : AppIcon::PlusCircle, 22,
                          shown ? AppColorToken::Danger : AppColorToken::Accent, button))
        ->move(7, 7);
    // A row stays while the list around it changes: it finds its place at the click.
    if (shown)
        connect(button, &QToolButton::clicked, this, [this, action] {
            if (const int index = int(m_actions.indexOf(action)); index >= 0)
                hideAt(index);
        });
    else
        connect(button, &QToolButton::clicked, this, [this, action] { show(action); });
    layout->addWidget(button);
    layout->addSpacing(6);
    const AppColorToken tone = shown ? AppColorToken::TextPrimary : AppColorToken::TextMuted;
    layout->addWidget(new AppIconView(iconOf(action), 20, tone, row));
    layout->addSpacing(12);
    auto* label = new AppLabel(quickAddActionLabel(action), AppTextStyles::body(), row);
    label->setTone(tone);
    // The label takes all spare width, which pushes the handle to the right edge.
    layout->addWidget(label, 1);
    // Hidden rows cannot be reordered, so they get no handle. The height is read at the drop,
    // since a row under construction has not been laid out. The handle is a child of the row, so
    // the captured pointer lives as long as the handle does.
    if (shown)
        layout->addWidget(new DragHandle([this, action, row](int offset) { dragged(action, offset, row->height()); }, row));
    return row;
}

} // namespace korvane
