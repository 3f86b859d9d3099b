/*
 * Builds the version row and the update check button as one block of the card. A click asks the
 * notifier for a check; each change it signals first refreshes the button, then leads to the
 * download hook or to a snack with the outcome. The lambdas hold the notifier by raw pointer, so
 * the context is given the handle to keep.
 */
#include "features/settings/presentation/settings_card.h"
#include "features/settings/presentation/settings_row.h"
#include "features/settings/presentation/settings_section_hooks.h"
#include "features/settings/presentation/settings_sections.h"
#include "features/update/application/update_check_notifier.h"
#include "features/update/application/update_providers.h"
#include "features/update/application/update_repository.h"
#include "shared/widgets/app_button.h"
#include "shared/widgets/app_snack.h"
#include "shared/widgets/modal_route.h"

#include <QVBoxLayout>

namespace korvane {

namespace {

// The message of a finished check; none for a release to download.
std::optional<QString> updateMessage(const UpdateCheckResult& result)
{
    // Idle and Checking give none, so a change into either of them shows no snack.
    switch (result.status) {
    case UpdateCheckStatus::UpToDate:
        return QStringLiteral("Установлена последняя версия.");
    case UpdateCheckStatus::Available:
        return QStringLiteral("Доступно обновление ") + (result.release ? result.release->version : QString())
            + QStringLiteral(".");
    case UpdateCheckStatus::Error:
        return result.message.value_or(QStringLiteral("Не удалось проверить обновления."));
    case UpdateCheckStatus::Idle:
    case UpdateCheckStatus::Checking:
        break;
    }
    return std::nullopt;
}

} // namespace

void addAboutSection(SettingsCard& card, SettingsPageContext& context)
{
    ProviderScope& scope = context.scope;
    auto* block = new QWidget;
    block->setObjectName(QStringLiteral("aboutSection"));
    auto* column = new QVBoxLayout(block);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(12);
    QString version;
    // Reading the version may throw a standard exception. The string then stays empty, the row
    // says the version is unavailable, and the rest of the section is still built.
    try {
        version = scope.read(appVersionProvider);
    } catch (const std::exception&) {
    }
    auto* info = new SettingsRow(AppIcon::Info, QStringLiteral("Korvane"),
                                 version.isEmpty() ? QStringLiteral("Версия недоступна") : QStringLiteral("Версия ") + version,
                                 block);
    info->setObjectName(QStringLiteral("versionRow"));
    // The row only displays, so it leaves the Tab order and shows the plain arrow instead of a
    // cursor that invites a click.
    info->setFocusPolicy(Qt::NoFocus);
    info->setCursor(Qt::ArrowCursor);
    column->addWidget(info);

    auto notifier = scope.read(updateCheckNotifierProvider);
    auto* check = new AppButton(QStringLiteral("Проверить обновления"), AppButtonVariant::Primary, block);
    check->setObjectName(QStringLiteral("checkUpdatesButton"));
    column->addWidget(check, 0, Qt::AlignLeft);
    // Shared by the change handler and the first display below. Disabling the button while a check
    // runs keeps a second click from starting another.
    const auto showState = [check, source = notifier.get()] {
        const bool checking = source->value().status == UpdateCheckStatus::Checking;
        check->setEnabled(!checking);
        check->setText(checking ? QStringLiteral("Проверяем…") : QStringLiteral("Проверить обновления"));
    };
    QObject::connect(check, &QAbstractButton::clicked, check, [source = notifier.get()] { source->check(); });
    // With `block` as the context object the connection ends when the section is destroyed, so the
    // captured widgets are not used after that. The scope is captured by reference and has to
    // outlive the block.
    QObject::connect(notifier.get(), &UpdateCheckNotifier::changed, block, [block, source = notifier.get(), &scope,
                                                                            showState] {
        // Comes first because the branch for an available release returns early, and the button
        // must be enabled again in that case too.
        showState();
        const UpdateCheckResult& result = source->value();
        if (result.status == UpdateCheckStatus::Available && result.release) {
            // The hooks are read when a result arrives, not when the section is built, and the
            // opener is called only if it is set.
            if (const auto hooks = scope.read(settingsSectionHooksProvider); hooks->openUpdateDownload)
                hooks->openUpdateDownload(block, *result.release, scope);
            return;
        }
        if (const auto message = updateMessage(result))
            AppSnack::show(block, *message);
    });
    // A check may already be running when the page opens; the signal tells only of later changes,
    // so the present state is applied directly.
    showState();
    context.keep(notifier);
    card.addChild(block);
}

} // namespace korvane
