/*
 * Shows one row per rebindable action with its key caps, followed by two fixed combinations and a
 * button that resets everything. Activating a row opens the recorder, whose result goes to the
 * controller, as do the resets; none of these paths edits the local copy of the bindings. The rows
 * change when setBindings delivers a different set, which deletes and recreates all of them. Their
 * list follows the order of allAppShortcutActions(), and rowOf depends on that.
 */
#include "features/settings/presentation/shortcut_bindings_setting.h"

#include "features/settings/application/shortcut_bindings_controller.h"
#include "features/settings/domain/binding_recorder_rules.h"
#include "features/settings/presentation/binding_recorder_dialog.h"
#include "features/settings/presentation/key_cap.h"
#include "shared/widgets/app_icon_view.h"
#include "features/settings/presentation/settings_row.h"
#include "shared/widgets/user_write.h"
#include "shared/theme/app_text_styles.h"
#include "shared/widgets/app_button.h"
#include "shared/widgets/app_label.h"
#include "shared/widgets/app_snack.h"

#include <QHBoxLayout>
#include <QPointer>
#include <QToolButton>
#include <QVBoxLayout>

namespace korvane {

namespace {

// An action missing from the map counts as being on its default, so the map may be partial or
// empty.
ShortcutBinding effectiveBinding(const ShortcutBindings& bindings, AppShortcutAction action)
{
    return bindings.value(action, defaultShortcutBinding(action));
}

// The label and the caps of one combination, a row of its own that ignores clicks.
QWidget* fixedRow(const QString& label, const QStringList& caps, QWidget* parent)
{
    auto* row = new QWidget(parent);
    // The right margin below adds up to 42: the row's own 8, the 6 of spacing and the 28 px end
    // box used in rebuildRows. Those numbers have to change together, or the caps no longer line
    // up.
    auto* layout = new QHBoxLayout(row);
    // Right inset of a binding row's end icon, so all caps end in one column.
    layout->setContentsMargins(8, 8, 8 + 6 + 28, 8);
    layout->setSpacing(12);
    auto* text = new AppLabel(label, AppTextStyles::body(), row);
    text->setTone(AppColorToken::TextSecondary);
    text->setWordWrap(true);
    layout->addWidget(text, 1);
    layout->addWidget(makeKeyCaps(caps, row), 0, Qt::AlignVCenter);
    return row;
}

} // namespace

ShortcutBindingsSetting::ShortcutBindingsSetting(ShortcutBindingsController& controller, QWidget* parent)
    : QWidget(parent)
    , m_controller(controller)
    , m_rows(new QVBoxLayout)
    , m_resetAll(new AppButton(QStringLiteral("Сбросить все сочетания"), AppButtonVariant::Ghost, this))
{
    setObjectName(QStringLiteral("shortcutBindingsSetting"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    auto* hint = new AppLabel(QStringLiteral("Нажмите на действие и введите новое сочетание. Команды с задачами действуют "
                                             "на выделенные задачи; без выделения - на строку под курсором или выбранную "
                                             "стрелками."),
                              AppTextStyles::bodySmall(), this);
    hint->setTone(AppColorToken::TextMuted);
    hint->setWordWrap(true);
    hint->setContentsMargins(8, 0, 8, 0);
    column->addWidget(hint);
    column->addSpacing(12);
    m_rows->setSpacing(0);
    // The layout was created without a parent; adding it here hands it to the column, so that rows
    // added later are placed inside this widget.
    column->addLayout(m_rows);
    column->addSpacing(12);
    AppTextStyle captionStyle = AppTextStyles::caption();
    captionStyle.font.setWeight(QFont::Bold);
    captionStyle.font.setLetterSpacing(QFont::AbsoluteSpacing, 0.4);
    auto* fixedCaption = new AppLabel(QStringLiteral("ФИКСИРОВАННЫЕ"), captionStyle, this);
    fixedCaption->setTone(AppColorToken::TextMuted);
    fixedCaption->setContentsMargins(8, 0, 8, 0);
    column->addWidget(fixedCaption);
    column->addSpacing(8);
    column->addWidget(fixedRow(QStringLiteral("Предыдущая / следующая задача"), {QStringLiteral("↑"), QStringLiteral("↓")}, this));
    column->addWidget(fixedRow(QStringLiteral("Быстрый захват из любого приложения"),
                               {QStringLiteral("Ctrl"), QStringLiteral("Alt"), QStringLiteral("Space")}, this));
    m_resetAll->setObjectName(QStringLiteral("resetAllShortcuts"));
    m_resetAll->setCompact(true);
    auto* resetRow = new QHBoxLayout;
    resetRow->setContentsMargins(0, 12, 0, 0);
    resetRow->addWidget(m_resetAll, 0, Qt::AlignLeft);
    column->addLayout(resetRow);
    connect(m_resetAll, &QAbstractButton::clicked, this, &ShortcutBindingsSetting::resetAll);
    // Has to come last: it fills m_rows, which must already be in the column, and shows or hides
    // m_resetAll. Until setBindings is called, the rows show the defaults that m_bindings starts
    // with.
    rebuildRows();
}

void ShortcutBindingsSetting::setBindings(const ShortcutBindings& bindings)
{
    // Rebuilding deletes every row, and with it any keyboard focus inside one, so an equal set is
    // ignored once rows exist.
    if (bindings == m_bindings && !m_actionRows.isEmpty())
        return;
    m_bindings = bindings;
    rebuildRows();
}

// Returns null for an action that is not in the list. The pointer is good only until the next
// rebuild, which deletes the row, so callers should ask again instead of storing it.
SettingsRow* ShortcutBindingsSetting::rowOf(AppShortcutAction action) const
{
    const int index = allAppShortcutActions().indexOf(action);
    return index >= 0 && index < m_actionRows.size() ? m_actionRows[index] : nullptr;
}

void ShortcutBindingsSetting::rebuildRows()
{
    // A deleted widget leaves its layout by itself, so m_rows needs no clearing of its own. The
    // list does, or it would keep dangling pointers.
    qDeleteAll(m_actionRows);
    m_actionRows.clear();
    bool anyChanged = false;
    for (AppShortcutAction action : allAppShortcutActions()) {
        const ShortcutBinding binding = effectiveBinding(m_bindings, action);
        // The value is compared, not whether an entry exists: a binding stored explicitly but
        // equal to the default gets the pencil and no restore button.
        const bool changed = binding != defaultShortcutBinding(action);
        anyChanged = anyChanged || changed;
        auto* row = new SettingsRow(std::nullopt, appShortcutActionLabel(action), {}, this);
        row->setObjectName(QStringLiteral("bindingRow:") + appShortcutActionName(action));
        auto* end = new QWidget(row);
        auto* endLayout = new QHBoxLayout(end);
        endLayout->setContentsMargins(0, 0, 0, 0);
        endLayout->setSpacing(6);
        endLayout->addWidget(makeKeyCaps(binding.labelParts(), end), 0, Qt::AlignVCenter);
        if (changed) {
            auto* reset = new QToolButton(end);
            reset->setObjectName(QStringLiteral("resetBinding"));
            reset->setToolTip(QStringLiteral("Вернуть по умолчанию"));
            reset->setAccessibleName(reset->toolTip());
            reset->setAutoRaise(true);
            reset->setCursor(Qt::PointingHandCursor);
            // The 18 px icon is centred by its offset: (28 - 18) / 2 = 5. For the 16 px pencil
            // below the same sum gives 6.
            reset->setFixedSize(28, 28);
            auto* icon = new AppIconView(AppIcon::Restore, 18, AppColorToken::TextMuted, reset);
            icon->move(5, 5);
            connect(reset, &QToolButton::clicked, this, [this, action] { resetBinding(action); });
            endLayout->addWidget(reset);
        } else {
            auto* pencilBox = new QWidget(end);
            // Takes the same 28 px as the restore button, so the caps stay in their column whether
            // or not the binding was changed.
            pencilBox->setFixedSize(28, 28);
            (new AppIconView(AppIcon::Edit, 16, AppColorToken::TextMuted, pencilBox))->move(6, 6);
            endLayout->addWidget(pencilBox);
        }
        row->setTrailing(end);
        connect(row, &SettingsRow::activated, this, [this, action] { editBinding(action); });
        m_rows->addWidget(row);
        m_actionRows.append(row);
    }
    // The button for resetting everything is shown only while at least one action differs from its
    // default.
    m_resetAll->setVisible(anyChanged);
}

void ShortcutBindingsSetting::editBinding(AppShortcutAction action)
{
    // Computed once, as the recorder opens, from the bindings the rows show at that moment.
    const auto taken = takenBindings(m_bindings, action);
    openBindingRecorder(this, action, taken, this, [this, action](const ShortcutBinding& binding) {
        // The confirmation appears only after a successful write. The row itself is not touched
        // here; it follows when the new bindings come back through setBindings.
        if (!runUserWrite(this, [&] { m_controller.setBinding(action, binding); }))
            return;
        AppSnack::show(this, appShortcutActionLabel(action) + QStringLiteral(": ") + binding.label());
    });
}

void ShortcutBindingsSetting::resetBinding(AppShortcutAction action)
{
    // The result is ignored because there is nothing to confirm or undo here: the rows still show
    // the old binding until setBindings brings another.
    runUserWrite(this, [&] { m_controller.resetBinding(action); });
}

void ShortcutBindingsSetting::resetAll()
{
    runUserWrite(this, [&] { m_controller.resetAll(); });
}

} // namespace korvane
