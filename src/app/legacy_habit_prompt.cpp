#include "app/legacy_habit_prompt.h"

#include "app/account_session.h"
#include "app/app_window.h"
#include "app/korvane_app.h"
#include "database/database_providers.h"
#include "database/device_settings.h"
#include "features/habits/application/legacy_habit_offer.h"
#include "shared/util/best_effort.h"
#include "shared/util/russian_plural.h"
#include "shared/widgets/app_snack.h"
#include "shared/widgets/confirm_dialog.h"
#include "shared/widgets/modal_route.h"
#include "shared/widgets/user_write.h"

#include <QPointer>

#include <memory>

namespace korvane {

namespace {

QString questionText(qint64 count)
{
    return QStringLiteral("На этом устройстве остались привычки из прежней версии Korvane (%1 %2), "
                          "не привязанные ни к одному аккаунту. Перенести их в этот аккаунт? "
                          "Если оставить, они останутся на устройстве для другого аккаунта.")
        .arg(QString::number(count), russianPlural(count, QStringLiteral("привычка"), QStringLiteral("привычки"),
                                                   QStringLiteral("привычек")));
}

// The offer with what it works on: the device's settings outlive the window.
struct PendingOffer
{
    std::shared_ptr<DeviceSettings> device;
    std::unique_ptr<LegacyHabitOffer> offer;
};

void answer(QWidget* window, PendingOffer& pending, const QVariant& choice)
{
    // Dismissed without a choice: asked again at the next sign-in.
    if (!choice.isValid())
        return;
    if (!choice.toBool()) {
        runUserWrite(window, [&] { pending.offer->leaveHabits(); });
        return;
    }
    if (runUserWrite(window, [&] { pending.offer->importHabits(); },
                     QStringLiteral("Не удалось перенести привычки. Попробуйте ещё раз при следующем входе.")))
        AppSnack::show(window, QStringLiteral("Привычки перенесены в этот аккаунт"));
}

void askAboutLegacyHabits(AccountSession& session, const QString& signedOutFile, const QString& userId)
{
    auto pending = std::make_shared<PendingOffer>();
    qint64 count = 0;
    tryBestEffortSync([&] {
        pending->device = session.scope().read(deviceSettingsProvider);
        pending->offer = std::make_unique<LegacyHabitOffer>(signedOutFile, *pending->device, session.database(), userId);
        count = pending->offer->habitsToOffer();
    });
    if (count <= 0)
        return;
    QPointer<QWidget> window(&session.app->window());
    ModalRoute* route = showConfirmDialog(window, QStringLiteral("Перенести старые привычки?"), questionText(count),
                                          QStringLiteral("Перенести"), AppButtonVariant::Primary, QStringLiteral("Оставить"));
    if (!route)
        return;
    // The window goes with its account: an answer given after that is never heard.
    route->onFinished(window, [window, pending](const QVariant& choice) {
        if (window)
            answer(window, *pending, choice);
    });
}

} // namespace

void offerLegacyHabits(AccountSession& session, const QString& signedOutFile, const QString& userId)
{
    if (!session.app)
        return;
    // The old file is opened once the window shows its data, so that it never delays
    // that frame; the question is then the window's first dialog. The window goes
    // with its session, and the connection with it.
    AppWindow& window = session.app->window();
    QObject::connect(
        &window, &AppWindow::dataFramePainted, &window,
        [&session, signedOutFile, userId] { askAboutLegacyHabits(session, signedOutFile, userId); },
        Qt::SingleShotConnection);
}

} // namespace korvane
