/*
 * Builds a card with a push switch and, beneath it, a block of detail switches made from a table
 * that pairs a field of the partial update with its twin in the stored entry. A toggle sends a
 * NotificationPrefFlags with a single field set through the save callback; the handlers here do
 * not change the switches themselves. The stored entry comes back through setPrefs, which paints
 * the switches and decides whether the detail block shows. Table rows and created switches are
 * paired by index, so both must keep the same order.
 */
#include "features/settings/presentation/collab_notifications_setting.h"

#include "features/settings/presentation/settings_card.h"
#include "features/settings/presentation/settings_row.h"
#include "shared/theme/app_colors.h"
#include "shared/theme/app_text_styles.h"
#include "shared/widgets/app_label.h"

#include <QPainter>
#include <QVBoxLayout>

namespace korvane {

namespace {

using FlagField = std::optional<bool> NotificationPrefFlags::*;
using EntryField = bool NotificationPrefEntry::*;

// The two member pointers name the same setting on its way out and on its way in. The update field
// is optional, so an unset one says nothing about that setting, while the stored entry has a plain
// bool.
struct Flag
{
    const char* label;
    FlagField flag;
    EntryField entry;
};

// The order here is the order on screen and also the index that setPrefs uses to find a switch in
// m_details.
const Flag kDetailFlags[] = {
    {"Упоминания", &NotificationPrefFlags::mentions, &NotificationPrefEntry::mentions},
    {"Назначения", &NotificationPrefFlags::assignments, &NotificationPrefEntry::assignments},
    {"Комментарии", &NotificationPrefFlags::comments, &NotificationPrefEntry::comments},
    {"Участники и роли", &NotificationPrefFlags::membership, &NotificationPrefEntry::membership},
    {"Показывать текст на заблокированном экране", &NotificationPrefFlags::showPreview,
     &NotificationPrefEntry::showPreview},
};

} // namespace

CollabNotificationsSetting::CollabNotificationsSetting(Save save, QWidget* parent)
    : QWidget(parent)
    , m_save(std::move(save))
    , m_push(denseSwitchRow(QStringLiteral("Присылать уведомления"), this))
    , m_detailBlock(new QWidget(this))
{
    setObjectName(QStringLiteral("collabNotificationsSetting"));
    auto* column = new QVBoxLayout(this);
    // The texts share the rows' inner inset, so everything starts in one column.
    column->setContentsMargins(4, 12, 4, 12);
    column->setSpacing(0);
    auto* title = new AppLabel(QStringLiteral("Совместная работа"), AppTextStyles::body(), this);
    title->setContentsMargins(8, 0, 8, 0);
    column->addWidget(title);
    auto* description = new AppLabel(QStringLiteral("Упоминания, назначения и изменения в общих проектах. Напоминания о "
                                                    "сроках настраиваются выше и работают без интернета."),
                                     AppTextStyles::bodySmall(), this);
    description->setTone(AppColorToken::TextMuted);
    description->setWordWrap(true);
    description->setContentsMargins(8, 0, 8, 0);
    column->addWidget(description);
    column->addSpacing(8);
    m_push->setObjectName(QStringLiteral("collab:pushEnabled"));
    connect(m_push, &SettingsSwitchRow::toggleRequested, this, [this](bool on) {
        // Fields left unset stay empty optionals, so the update carries pushEnabled and no value
        // for the others.
        NotificationPrefFlags flags;
        flags.pushEnabled = on;
        m_save(flags);
    });
    column->addWidget(m_push);

    auto* details = new QVBoxLayout(m_detailBlock);
    details->setContentsMargins(0, 0, 0, 0);
    details->setSpacing(0);
    for (const Flag& flag : kDetailFlags) {
        // The preview switch is about what a notification shows, not which events send one, so a
        // divider sets it apart.
        if (flag.flag == &NotificationPrefFlags::showPreview) {
            details->addSpacing(12);
            auto* divider = new QWidget(m_detailBlock);
            auto* dividerRow = new QVBoxLayout(divider);
            dividerRow->setContentsMargins(8, 0, 8, 0);
            dividerRow->addWidget(settingsDivider(divider));
            details->addWidget(divider);
            details->addSpacing(11);
        }
        auto* row = denseSwitchRow(QString::fromUtf8(flag.label), m_detailBlock);
        const FlagField field = flag.flag;
        connect(row, &SettingsSwitchRow::toggleRequested, this, [this, field](bool on) {
            NotificationPrefFlags flags;
            flags.*field = on;
            m_save(flags);
        });
        details->addWidget(row);
        // Appending once per table row keeps m_details[i] in step with kDetailFlags[i].
        m_details.append(row);
    }
    auto* note = new AppLabel(QStringLiteral("Если выключить, вместо текста придёт «Новое уведомление». Текст вырезается на "
                                             "сервере и на устройство не отправляется."),
                              AppTextStyles::micro(), m_detailBlock);
    note->setTone(AppColorToken::TextMuted);
    note->setWordWrap(true);
    note->setContentsMargins(8, 0, 8, 0);
    details->addWidget(note);
    column->addWidget(m_detailBlock);
    // Until an entry arrives the card shows the state for "no stored row": switches on and details
    // visible.
    setPrefs(std::nullopt);
}

void CollabNotificationsSetting::setPrefs(const std::optional<NotificationPrefEntry>& prefs)
{
    const auto flagOf = [&](EntryField field) { return prefs ? (*prefs).*field : true; };
    m_push->setOn(flagOf(&NotificationPrefEntry::pushEnabled));
    for (int i = 0; i < m_details.size(); ++i)
        m_details[i]->setOn(flagOf(kDetailFlags[i].entry));
    // Reads the push switch back, so it must come after setOn above. With push off and mentions
    // on, the block is hidden but its switches still hold the stored values for when it is shown
    // again.
    m_detailBlock->setVisible(m_push->isOn());
}

void CollabNotificationsSetting::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(AppColors::borderMuted(), 1));
    painter.setBrush(AppColors::surface());
    // A 1 px pen is centred on its path, so the half-pixel inset keeps the stroke inside the
    // widget: at width 100 the edges lie at 0.5 and 99.5, and the stroke fills the outermost pixel
    // columns.
    painter.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 12, 12);
}

} // namespace korvane
