/*
 * Implements a labelled dropdown from a custom-painted button and a menu built on demand. setItems
 * supplies the entries and the current value, a click on the field opens the menu, and a pick goes
 * through choose to the chosen signal. The shown value stays as it was until the owner calls
 * setItems again.
 */
#include "features/settings/presentation/settings_dropdown.h"

#include "shared/theme/app_text_styles.h"
#include "shared/widgets/app_label.h"
#include "shared/widgets/focus_ring.h"

#include <QKeyEvent>
#include <QMenu>
#include <QPainter>
#include <QVBoxLayout>

namespace korvane {

namespace {

constexpr int kFieldHeight = 44;
constexpr int kIconSize = 20;

} // namespace

QList<DropdownItem> dropdownItems(const QList<SettingsChoice>& choices)
{
    QList<DropdownItem> items;
    for (const SettingsChoice& choice : choices)
        items.append({choice.label, choice.value});
    return items;
}

DropdownField::DropdownField(AppIcon icon, QWidget* parent)
    : QAbstractButton(parent)
    , m_icon(icon)
{
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::StrongFocus);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    // Makes Qt repaint the field when the pointer enters or leaves, which the underMouse() colour
    // in paintEvent depends on.
    setAttribute(Qt::WA_Hover);
    FocusRing::attach(this, 12);
}

void DropdownField::setShownText(const QString& text)
{
    setText(text);
    update();
}

QSize DropdownField::sizeHint() const
{
    return {240, kFieldHeight};
}

QSize DropdownField::minimumSizeHint() const
{
    return {120, kFieldHeight};
}

// Adds Enter, Return and Down as ways to open the menu. Other keys go to the base class, which
// handles Space itself.
void DropdownField::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter || event->key() == Qt::Key_Down) {
        click();
        return;
    }
    QAbstractButton::keyPressEvent(event);
}

void DropdownField::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF box = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    painter.setPen(QPen(hasFocus() ? AppColors::accent() : AppColors::borderMuted(), 1));
    painter.setBrush(underMouse() ? AppColors::surfaceHover() : AppColors::bgElevated());
    painter.drawRoundedRect(box, 12, 12);
    const double iconTop = (height() - kIconSize) / 2.0;
    paintAppIcon(painter, m_icon, QRectF(14, iconTop, kIconSize, kIconSize), AppColors::textSecondary());
    paintAppIcon(painter, AppIcon::ChevronDown, QRectF(width() - 14 - kIconSize, iconTop, kIconSize, kIconSize),
                      AppColors::textMuted());
    const AppTextStyle style = AppTextStyles::body();
    painter.setFont(style.font);
    painter.setPen(AppColors::textPrimary());
    // Each side reserves 14 + 20 + 12 = 46 px for margin, icon and gap, so a 240 px field leaves
    // 148 px for text. Longer labels are elided.
    const QRect textBox(14 + kIconSize + 12, 0, width() - 2 * (14 + kIconSize + 12), height());
    painter.drawText(textBox, Qt::AlignVCenter | Qt::AlignLeft,
                     painter.fontMetrics().elidedText(text(), Qt::ElideRight, textBox.width()));
}

SettingsDropdown::SettingsDropdown(const QString& label, AppIcon icon, QWidget* parent)
    : QWidget(parent)
    , m_field(new DropdownField(icon, this))
{
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(8, 0, 8, 0); // in line with the rows' content
    column->setSpacing(8);
    AppTextStyle labelStyle = AppTextStyles::body();
    labelStyle.font.setWeight(QFont::Bold);
    auto* caption = new AppLabel(label, labelStyle, this);
    caption->setWordWrap(true);
    column->addWidget(caption);
    column->addWidget(m_field);
    // The button's own text is the current value, so without this a screen reader would not learn
    // which setting it belongs to.
    m_field->setAccessibleName(label);
    connect(m_field, &QAbstractButton::clicked, this, &SettingsDropdown::openMenu);
}

void SettingsDropdown::setItems(const QList<DropdownItem>& items, const QVariant& current)
{
    m_items = items;
    m_current = current;
    m_field->setShownText(currentLabel());
}

// The first entry with an equal value wins. If none matches, the result is empty and the field
// shows no text.
QString SettingsDropdown::currentLabel() const
{
    for (const DropdownItem& item : m_items) {
        if (item.value == m_current)
            return item.label;
    }
    return {};
}

QStringList SettingsDropdown::itemLabels() const
{
    QStringList labels;
    for (const DropdownItem& item : m_items)
        labels << item.label;
    return labels;
}

void SettingsDropdown::choose(const QVariant& value)
{
    if (!value.isValid())
        return; // an empty choice changes nothing
    Q_EMIT chosen(value);
}

// The menu is built afresh from m_items at each opening, so it needs no syncing with setItems.
// popup returns at once, which is why the menu lives on the heap and deletes itself on closing.
void SettingsDropdown::openMenu()
{
    auto* menu = new QMenu(this);
    menu->setAttribute(Qt::WA_DeleteOnClose);
    menu->setFont(AppTextStyles::body().font);
    menu->setMinimumWidth(m_field->width());
    for (const DropdownItem& item : m_items) {
        QAction* action = menu->addAction(item.label);
        action->setCheckable(true);
        action->setChecked(item.value == m_current);
        // The action keeps its own copy, so a setItems call while the menu is open cannot pull the
        // value away.
        const QVariant value = item.value;
        connect(action, &QAction::triggered, this, [this, value] { choose(value); });
    }
    menu->popup(m_field->mapToGlobal(QPoint(0, m_field->height() + 4)));
}

} // namespace korvane
