/*
 * Adds two blocks to the card, one for archiving completed tasks and one for clearing the archive,
 * each a switch with an age in days. User input is passed to the settings controller inside
 * runUserWrite(), and a single settings callback sets the state of all four controls. The switch
 * and the dropdown of a block are written separately, so changing one does not send the other's
 * value.
 */
#include "features/settings/application/settings_controller.h"
#include "features/settings/application/settings_providers.h"
#include "features/settings/domain/settings_choice.h"
#include "features/settings/presentation/settings_card.h"
#include "features/settings/presentation/settings_dropdown.h"
#include "features/settings/presentation/settings_row.h"
#include "features/settings/presentation/settings_sections.h"
#include "shared/widgets/user_write.h"

#include <QVBoxLayout>

namespace korvane {

namespace {

// The two controls of one block, handed back for naming and connecting. The pointers do not own:
// both widgets are children of the block. Copying the struct into a lambda copies just these
// pointers.
struct AgeSetting
{
    SettingsSwitchRow* toggle;
    SettingsDropdown* age;
};

// A switch and, while it is on, the age dropdown under it.
AgeSetting ageSetting(AppIcon icon, const QString& title, const QString& subtitle, const QString& ageLabel,
                      SettingsCard& card)
{
    // The wrapper makes the card see one child per setting, so the switch and its dropdown stay
    // together with their own spacing of 12.
    auto* block = new QWidget;
    auto* column = new QVBoxLayout(block);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(12);
    auto* toggle = new SettingsSwitchRow(icon, title, subtitle, block);
    auto* age = new SettingsDropdown(ageLabel, AppIcon::Clock, block);
    column->addWidget(toggle);
    column->addWidget(age);
    card.addChild(block);
    return {toggle, age};
}

} // namespace

void addAutomationSection(SettingsCard& card, SettingsPageContext& context)
{
    auto controller = context.scope.read(settingsControllerProvider);
    // ageSetting() already adds the block to the card, so the order of the two calls is the order
    // on the page.
    const AgeSetting archive = ageSetting(
        AppIcon::Archive, QStringLiteral("Авто-архивация выполненных"),
        QStringLiteral("Давно выполненные задачи уходят в архив, чтобы списки не засорялись. Повторяющиеся задачи не "
                       "затрагиваются."),
        QStringLiteral("Архивировать через"), card);
    archive.toggle->setObjectName(QStringLiteral("autoArchiveSwitch"));
    archive.age->setObjectName(QStringLiteral("autoArchiveDaysDropdown"));
    const AgeSetting cleanup = ageSetting(
        AppIcon::AutoDelete, QStringLiteral("Авто-очистка архива"),
        QStringLiteral("Задачи, пролежавшие в архиве дольше выбранного срока, удаляются автоматически."),
        QStringLiteral("Удалять из архива через"), card);
    cleanup.toggle->setObjectName(QStringLiteral("autoDeleteSwitch"));
    cleanup.age->setObjectName(QStringLiteral("autoDeleteDaysDropdown"));

    // The widget is both sender and context object, so the connection goes with it. The lambda
    // holds the controller handle by value, which keeps it usable after this function returns.
    QObject::connect(archive.toggle, &SettingsSwitchRow::toggleRequested, archive.toggle, [archive, controller](bool on) {
        runUserWrite(archive.toggle, [&] { controller->setAutoArchiveEnabled(on); });
    });
    // The dropdown's value arrives as a QVariant and is read as a whole number of days.
    QObject::connect(archive.age, &SettingsDropdown::chosen, archive.age, [archive, controller](const QVariant& days) {
        runUserWrite(archive.age, [&] { controller->setAutoArchiveDays(days.toInt()); });
    });
    QObject::connect(cleanup.toggle, &SettingsSwitchRow::toggleRequested, cleanup.toggle, [cleanup, controller](bool on) {
        runUserWrite(cleanup.toggle, [&] { controller->setAutoDeleteArchiveEnabled(on); });
    });
    QObject::connect(cleanup.age, &SettingsDropdown::chosen, cleanup.age, [cleanup, controller](const QVariant& days) {
        runUserWrite(cleanup.age, [&] { controller->setAutoDeleteArchiveDays(days.toInt()); });
    });
    // The callback outlives this function, so the two structs are captured by value; a reference
    // would point to locals that are gone.
    context.onSettings([archive, cleanup](const AppSettings& settings) {
        archive.toggle->setOn(settings.autoArchiveEnabled);
        // The age has no use while the switch is off, so the dropdown is hidden. It still gets its
        // items below and is up to date when it appears again.
        archive.age->setVisible(settings.autoArchiveEnabled);
        // The choices depend on the stored number of days, so the list is rebuilt with each
        // settings update and not filled once at the start.
        archive.age->setItems(dropdownItems(autoArchiveDayChoices(settings.autoArchiveDays)), settings.autoArchiveDays);
        cleanup.toggle->setOn(settings.autoDeleteArchiveEnabled);
        cleanup.age->setVisible(settings.autoDeleteArchiveEnabled);
        cleanup.age->setItems(dropdownItems(autoDeleteDayChoices(settings.autoDeleteArchiveDays)),
                              settings.autoDeleteArchiveDays);
    });
}

} // namespace korvane
