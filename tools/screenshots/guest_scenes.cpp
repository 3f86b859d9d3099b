/*
 * Builds the guest-access scenes on a seeded preview of the application whose backend calls are
 * answered locally. Each scene goes through guestPage, which seeds sections and tasks into the
 * renovation project, overrides the providers for remote calls and link secrets, and then
 * navigates to that project's guest page. The overrides come before the navigation so that the
 * page is opened with the prepared answers in place. The form and dialog scenes put a further
 * window on top of the finished page. Only the chosen Answer differs between the plain page
 * scenes.
 */
#include "guest_scenes.h"

#include "app/korvane_app.h"
#include "app/shell_preview.h"
#include "database/daos/project_dao.h"
#include "database/daos/section_dao.h"
#include "database/daos/task_dao.h"
#include "database/korvane_database.h"
#include "features/guest_access/presentation/guest_link_form.h"
#include "features/link_sharing/presentation/link_secret_dialog.h"
#include "features/invites/application/invite_providers.h"
#include "features/invites/application/link_secret_store.h"
#include "features/members/application/members_providers.h"
#include "shared/backend/remote_calls.h"
#include "features/settings/application/settings_providers.h"
#include "shared/widgets/settings_toggle.h"
#include "features/navigation/application/app_router.h"
#include "features/guest_access/presentation/guest_scope_option.h"
#include "shared/backend/backend_error.h"
#include "shared/backend/in_memory_secret_store.h"
#include "shared/util/best_effort.h"
#include "screenshot_registry.h"
#include "screenshot_stage.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QLineEdit>
#include <QRadioButton>
#include <QUuid>

namespace korvane {

namespace {

// The backend as the scenes need it: a fixed list of guest links, or a refusal.
class SceneRemoteCalls : public RemoteCalls
{
public:
    // Links gives four sample links, Empty a successful reply without entries, and Forbidden an
    // exception in place of a reply.
    enum class Answer { Links, Empty, Forbidden };
    explicit SceneRemoteCalls(Answer answer)
        : m_answer(answer)
    {
    }

    // Every select yields an empty array whatever table or filter is asked for, so no page data
    // can come from here.
    QCoro::Task<QJsonArray> select(QString, QStringList, QList<RestFilter>, std::optional<int>) override
    {
        co_return QJsonArray();
    }

    // The procedure name and arguments are ignored, so any call made through this object gets the
    // same guest-link answer.
    QCoro::Task<QJsonValue> rpc(QString, QJsonObject) override
    {
        // The throw happens inside a coroutine, so it reaches the caller when the task is awaited,
        // not at the moment of the call.
        if (m_answer == Answer::Forbidden)
            throw BackendError::answered(400, QStringLiteral("not_project_admin"), QStringLiteral("42501"));
        if (m_answer == Answer::Empty)
            co_return QJsonArray();
        // The dates are relative to the current moment, so the active link stays active and the
        // expired one stays expired on whatever day the pictures are made.
        const QDateTime now = QDateTime::currentDateTime();
        // Converts local time to UTC text with milliseconds: 23:59:59 in a UTC+3 zone becomes
        // 20:59:59.000Z on the same date.
        const auto iso = [](const QDateTime& moment) { return moment.toUTC().toString(Qt::ISODateWithMs); };
        QJsonArray links;
        // The id and the suffix k2Qa match the link that guestPage stores, which makes this the
        // one entry with a remembered full address. It expires at the end of the 45th day from
        // now; on 10 March that is 24 April.
        links.append(QJsonObject{{"id", "g-client"}, {"label", "Для заказчика"}, {"scope", "all_open_tasks"},
                                 {"is_active", true}, {"has_password", true}, {"show_completed", true},
                                 {"show_project_info", true}, {"token_suffix", "k2Qa"},
                                 {"expires_at", iso(QDateTime(now.date().addDays(45), QTime(23, 59, 59)))},
                                 {"last_access_at", iso(now.addSecs(-3 * 3600))}});
        // Has neither an expiry nor a last access, so the fields left out stand for a link without
        // a time limit that nobody has opened yet.
        links.append(QJsonObject{{"id", "g-crew"}, {"label", "Бригада: закупки и работы"}, {"scope", "selected_sections"},
                                 {"is_active", true}, {"show_task_notes", true}, {"show_assignees", true},
                                 {"show_project_info", false}, {"token_suffix", "Zp81"}});
        // Carries no label and is switched off by its flag, which covers the unnamed and paused
        // cases in one entry.
        links.append(QJsonObject{{"id", "g-paused"}, {"scope", "selected_tasks"}, {"is_active", false},
                                 {"show_project_info", true}, {"token_suffix", "m7Tx"},
                                 {"last_access_at", iso(now.addDays(-9))}});
        // The flag still says active while the expiry lies three days back, so the expired state
        // follows from the date alone.
        links.append(QJsonObject{{"id", "g-old"}, {"label", "Дизайнер (старая)"}, {"scope", "all_open_tasks"},
                                 {"is_active", true}, {"show_project_info", false}, {"token_suffix", "Q0aa"},
                                 {"expires_at", iso(QDateTime(now.date().addDays(-3), QTime(23, 59, 59)))}});
        co_return links;
    }

private:
    // Fixed at construction, so repeated calls within a scene agree with each other.
    Answer m_answer;
};

// Adds sections and tasks to a project that must already be in the database, then returns the path
// of its guest page. The project is found by name and not created: without a match the id is empty
// and the path becomes "/projects//guest".
QString seedRenovation(KorvaneDatabase& db, const QString& userId)
{
    const QString id = db.projectDao().findIdByName(QStringLiteral("Ремонт кухни")).value_or(QString());
    SectionDao& sections = db.sectionDao();
    const QStringList names{QStringLiteral("Планирование"), QStringLiteral("Закупка материалов"), QStringLiteral("Работы")};
    QStringList sectionIds;
    for (const QString& name : names)
        sectionIds << sections.createSection(name, id);
    const QStringList titles{QStringLiteral("Замерить стены и окно"), QStringLiteral("Купить плитку для фартука"),
                             QStringLiteral("Заказать столешницу из искусственного камня с вырезом под мойку"),
                             QStringLiteral("Демонтаж старых шкафов")};
    for (int i = 0; i < titles.size(); ++i) {
        TasksCompanion task = TasksCompanion::insert(QUuid::createUuid().toString(QUuid::WithoutBraces), titles[i]);
        task.projectId = Value<QString>(std::optional<QString>(id));
        // The first three tasks go to sections 0, 1 and 2. The fourth has i = 3, which qMin lowers
        // to 2, so it joins the last section instead of reading past the list.
        task.sectionId = Value<QString>(std::optional<QString>(sectionIds[qMin(i, 2)]));
        task.userId = Value<QString>(std::optional<QString>(userId));
        db.taskDao().createTask(task, {});
    }
    return QStringLiteral("/projects/") + id + QStringLiteral("/guest");
}

// The window at the guest-links page of the renovation, its backend answering `answer`.
ShellPreview* guestPage(ScreenshotStage& stage, SceneRemoteCalls::Answer answer)
{
    // Shared between the seed callback and this function, because the project id is known only
    // once the callback has run. The callback keeps its own reference, so the string lives as long
    // as either side needs it.
    auto location = std::make_shared<QString>();
    ShellPreviewOptions options;
    // Records the guest path but returns the ordinary start page, which leaves time to install the
    // overrides before the guest page opens.
    options.seedPage = [location](KorvaneDatabase& db, const QString& userId) {
        *location = seedRenovation(db, userId);
        return QStringLiteral("/today");
    };
    auto* preview = new ShellPreview(QStringLiteral("/today"), options);
    ProviderScope& scope = preview->scope();
    scope.overrideWithValue(remoteCallsProvider, std::shared_ptr<RemoteCalls>(std::make_shared<SceneRemoteCalls>(answer)));
    // Static, so it outlasts this call and is shared by every scene built here. Remembering the
    // same id again for the next picture does no harm to the sample data.
    static InMemorySecretStore secrets;
    auto store = std::make_shared<LinkSecretStore>(secrets, *scope.read(settingsRepositoryProvider),
                                                   [] { return std::optional<QString>(QStringLiteral("preview-user")); });
    // Uses the id of the first sample link; the other three have no remembered address.
    store->remember(QStringLiteral("g-client"), QStringLiteral("https://app.korvane.app/guest#share=k2Qa"));
    scope.overrideWithValue(linkSecretStoreProvider, store);
    stage.setScreen(preview);
    // Must follow both the seeding, which fills the location, and the two overrides, which the
    // guest page depends on.
    preview->app().router().go(*location);
    return preview;
}

} // namespace

// Registration only stores the lambdas. They run later, once for each window size, so every
// picture starts from a new preview.
void registerGuestScreenshotScenes(ScreenshotRegistry& registry)
{
    registry.add("guest_links", [](ScreenshotStage& stage) { guestPage(stage, SceneRemoteCalls::Answer::Links); });
    registry.add("guest_links_empty", [](ScreenshotStage& stage) { guestPage(stage, SceneRemoteCalls::Answer::Empty); });
    registry.add("guest_links_forbidden",
                 [](ScreenshotStage& stage) { guestPage(stage, SceneRemoteCalls::Answer::Forbidden); });
    registry.add("guest_link_form", [](ScreenshotStage& stage) {
        ShellPreview* preview = guestPage(stage, SceneRemoteCalls::Answer::Links);
        // The returned image is dropped; this pass draws the page before the form is opened over
        // it.
        stage.render();
        const QString projectId = preview->database().projectDao().findIdByName(QStringLiteral("Ремонт кухни")).value_or(QString());
        // The callback ignores the draft, so the form can be shown without anything being created
        // from it.
        showGuestLinkForm(stage.window(), preview->scope(), projectId, [](std::optional<GuestLinkDraft>) {});
        stage.render();
        // Null if the form is not a descendant of the window; the scene then stays as it is
        // instead of failing.
        if (auto* form = stage.window()->findChild<GuestLinkForm*>()) {
            form->nameField()->setText(QStringLiteral("Для заказчика"));
            for (GuestScopeOption* option : form->findChildren<GuestScopeOption*>()) {
                // A click also emits clicked(), which setChecked() would not, so the form reacts
                // as it does to a user's choice.
                if (option->scope() == GuestScope::SelectedSections)
                    option->radio()->click();
            }
            // The lookup key contains the visible label, so rewording that switch makes the search
            // return null and leaves it untouched without an error.
            if (auto* notes = form->findChild<SettingsToggle*>(QStringLiteral("switch:Описания задач")))
                notes->click();
        }
    });
    registry.add("guest_link_created", [](ScreenshotStage& stage) {
        guestPage(stage, SceneRemoteCalls::Answer::Links);
        stage.render();
        // The address is a literal of its own and is not tied to the links that the backend lists.
        showLinkSecretDialog(stage.window(), QStringLiteral("Гостевая ссылка создана"),
                             QStringLiteral("https://app.korvane.app/guest#share=Wm3kQ9tXb2LpR7vN4sYc8HdF"));
    });
}

} // namespace korvane
