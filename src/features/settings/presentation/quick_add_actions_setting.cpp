#include "features/settings/presentation/quick_add_actions_setting.h"

#include "features/settings/domain/quick_add_action_edits.h"
#include "shared/widgets/app_icon_view.h"
#include "shared/theme/app_colors.h"
#include "shared/theme/app_text_styles.h"
#include "shared/widgets/app_label.h"
#include "shared/widgets/wrap_layout.h"
#include "shared/widgets/clear_layout.h"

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
        const QRectF box = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
        painter.drawRoundedRect(box, box.height() / 2, box.height() / 2);
    }
};

// The drag handle of a shown row: dragging it moves the row within the shown list.
class DragHandle : public QWidget
{
public:
    using Moved = std::function<void(int offset)>;

    DragHandle(Moved moved, QWidget* parent)
        : QWidget(parent)
        , m_moved(std::move(moved))
    {
        setFixedSize(36, 36);
        setCursor(Qt::OpenHandCursor);
        setObjectName(QStringLiteral("dragHandle"));
        setToolTip(QStringLiteral("Перетащите, чтобы изменить порядок"));
        (new AppIconView(AppIcon::DragHandle, 20, AppColorToken::TextMuted, this))->move(8, 8);
    }

protected:
    void mousePressEvent(QMouseEvent* event) override
    {
        m_start = event->globalPosition().y();
        setCursor(Qt::ClosedHandCursor);
    }
    void mouseReleaseEvent(QMouseEvent* event) override
    {
        setCursor(Qt::OpenHandCursor);
        const int offset = int(event->globalPosition().y() - m_start);
        if (std::abs(offset) > 4)
            m_moved(offset);
    }

private:
    Moved m_moved;
    double m_start = 0;
};

} // namespace

QuickAddActionsSetting::QuickAddActionsSetting(Store store, QWidget* parent)
    : QWidget(parent)
    , m_store(std::move(store))
    , m_body(new QVBoxLayout(this))
{
    setObjectName(QStringLiteral("quickAddActionsSetting"));
    m_body->setContentsMargins(8, 0, 8, 0);
    m_body->setSpacing(0);
    m_actions = allQuickAddActions();
    rebuild();
}

void QuickAddActionsSetting::setActions(const QList<QuickAddAction>& actions)
{
    if (actions == m_actions && m_built)
        return;
    m_actions = actions;
    rebuild();
}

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
    return previewLabels();
}

QStringList QuickAddActionsSetting::hiddenLabels() const
{
    QStringList labels;
    for (QuickAddAction action : hiddenQuickAddActions(m_actions))
        labels << quickAddActionLabel(action);
    return labels;
}

void QuickAddActionsSetting::rebuild()
{
    m_built = true;
    clearLayout(m_body);
    m_body->addWidget(mutedCaption(QStringLiteral("Кнопки в форме быстрого добавления. Скрытая кнопка не отключает ввод "
                                                  "текстом - «завтра», «p1», «напомни…» работают всегда."),
                                   this));
    m_body->addSpacing(12);
    m_body->addWidget(heading(QStringLiteral("Предпросмотр"), this));
    m_body->addSpacing(8);
    m_body->addWidget(buildPreview());
    m_body->addSpacing(16);
    m_body->addWidget(heading(QStringLiteral("Показываются"), this));
    m_body->addSpacing(6);
    if (m_actions.isEmpty()) {
        m_body->addSpacing(8);
        m_body->addWidget(mutedCaption(QStringLiteral("Все кнопки скрыты - добавьте нужные из списка ниже."), this));
        m_body->addSpacing(8);
    }
    for (int i = 0; i < m_actions.size(); ++i)
        m_body->addWidget(actionRow(m_actions[i], true, i));
    const QList<QuickAddAction> hidden = hiddenQuickAddActions(m_actions);
    if (!hidden.isEmpty()) {
        m_body->addSpacing(16);
        m_body->addWidget(heading(QStringLiteral("Скрыты"), this));
        m_body->addSpacing(6);
        for (QuickAddAction action : hidden)
            m_body->addWidget(actionRow(action, false, -1));
    }
}

QWidget* QuickAddActionsSetting::buildPreview()
{
    if (m_actions.isEmpty())
        return mutedCaption(QStringLiteral("Кнопок нет"), this);
    auto* preview = new QWidget(this);
    preview->setObjectName(QStringLiteral("quickAddPreview"));
    auto* wrap = new WrapLayout(preview, 8);
    wrap->setContentsMargins(0, 0, 0, 0);
    for (QuickAddAction action : m_actions)
        wrap->addWidget(new PreviewPill(action, preview));
    return preview;
}

QWidget* QuickAddActionsSetting::actionRow(QuickAddAction action, bool shown, int index)
{
    auto* row = new QWidget(this);
    row->setObjectName((shown ? QStringLiteral("shown-") : QStringLiteral("hidden-")) + quickAddActionKey(action));
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 4, 0, 4);
    layout->setSpacing(0);
    auto* button = new QToolButton(row);
    button->setObjectName(QStringLiteral("toggleButton"));
    button->setToolTip(shown ? QStringLiteral("Скрыть") : QStringLiteral("Показать"));
    button->setAccessibleName(button->toolTip() + QStringLiteral(": ") + quickAddActionLabel(action));
    button->setAutoRaise(true);
    button->setCursor(Qt::PointingHandCursor);
    button->setFixedSize(36, 36);
    (new AppIconView(shown ? AppIcon::MinusCircle : AppIcon::PlusCircle, 22,
                          shown ? AppColorToken::Danger : AppColorToken::Accent, button))
        ->move(7, 7);
    if (shown)
        connect(button, &QToolButton::clicked, this, [this, index] { hideAt(index); });
    else
        connect(button, &QToolButton::clicked, this, [this, action] { show(action); });
    layout->addWidget(button);
    layout->addSpacing(6);
    const AppColorToken tone = shown ? AppColorToken::TextPrimary : AppColorToken::TextMuted;
    layout->addWidget(new AppIconView(iconOf(action), 20, tone, row));
    layout->addSpacing(12);
    auto* label = new AppLabel(quickAddActionLabel(action), AppTextStyles::body(), row);
    label->setTone(tone);
    layout->addWidget(label, 1);
    if (shown) {
        // Rows are one height apart; the drop gap follows from the distance dragged.
        layout->addWidget(new DragHandle(
            [this, index, row](int offset) {
                const int step = std::max(row->height(), 1);
                const int rows = offset > 0 ? (offset + step / 2) / step : -((-offset + step / 2) / step);
                const int gap = std::clamp(offset > 0 ? index + rows + 1 : index + rows, 0, int(m_actions.size()));
                move(index, gap);
            },
            row));
    }
    return row;
}

} // namespace korvane
