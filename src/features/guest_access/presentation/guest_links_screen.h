/*
 * Declares a page widget that works through a bundle of services handed to its constructor: live
 * data about the links and their project, a controller, a form opener, a store for link secrets
 * and a clock. Two public entry points, one for a new link and one for an action on an existing
 * link, stand beside private coroutines for the longer work. Those coroutines are static and take
 * a weak token next to the plain screen pointer, since the widget can be destroyed while one is
 * suspended.
 */
#pragma once

#include "database/tables/projects_table.h"
#include "features/guest_access/domain/guest_link.h"
#include "features/guest_access/domain/guest_link_draft.h"
#include "features/guest_access/presentation/guest_link_action.h"
#include "shared/providers/live_value.h"

#include <QWidget>

#include <qcoro/qcorotask.h>

#include <functional>
#include <memory>
#include <optional>

class QStackedLayout;
class QHBoxLayout;
class QVBoxLayout;

namespace korvane {

class AppButton;
class AppLabel;
class ErrorState;
class GuestLinkController;
class GuestLinkTile;
class KeyedWidgets;
class LinkSecretStore;
class ProjectGuestLinks;
class ProviderScope;
struct RouteMatch;

// The page on which a project's owner or admin manages its guest links: lists them
// with what each shows and when it was last opened, creates, copies, re-issues,
// pauses, resumes and revokes them. The server decides who may: a refused caller
// is told who manages guest access.
class GuestLinksScreen : public QWidget
{
    Q_OBJECT

public:
    struct Services
    {
        std::shared_ptr<ProjectGuestLinks> links;
        std::shared_ptr<LiveValue<std::optional<ProjectEntry>>> project;
        std::shared_ptr<GuestLinkController> controller;
        // The draft comes back through the callback, not as a return value, and an empty optional
        // stands for no draft.
        std::function<void(QWidget* context, std::function<void(std::optional<GuestLinkDraft>)>)> openForm;
        std::shared_ptr<LinkSecretStore> secrets;
        std::function<void(const QString&)> replaceLocation;
        // Has a default and comes last, so a brace list may leave it out; a replacement can hold
        // the current time fixed.
        std::function<QDateTime()> clock = [] { return QDateTime::currentDateTime(); };
    };

    GuestLinksScreen(QString projectId, Services services, QWidget* parent = nullptr);
    ~GuestLinksScreen() override;

    QString projectName() const;
    QList<GuestLinkTile*> tiles() const;
    // "loading", "error", "list".
    QString stateName() const;
    QWidget* emptyState() const { return m_empty; }
    ErrorState* errorState() const { return m_error; }
    AppButton* createButton() const { return m_create; }

    void create();
    void handle(const GuestLink& link, GuestLinkAction action);

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void refresh();
    void refreshProject();
    void applySpacing();
    GuestLinkTile* buildTile(const GuestLink& link);

    // Parameters are taken by value so that the coroutine frame owns them after the caller has
    // returned. After each suspension `alive` has to be checked before `self` is touched.
    static QCoro::Task<> createLink(std::weak_ptr<bool> alive, GuestLinksScreen* self, GuestLinkDraft draft);
    static QCoro::Task<> runAction(std::weak_ptr<bool> alive, GuestLinksScreen* self, GuestLink link,
                                   GuestLinkAction action);
    static QCoro::Task<std::optional<QString>> rotateForCopy(std::weak_ptr<bool> alive, GuestLinksScreen* self,
                                                              QString linkId);

    QString m_projectId;
    Services m_services;
    QVBoxLayout* m_column = nullptr;
    AppLabel* m_projectName = nullptr;
    QStackedLayout* m_states = nullptr;
    ErrorState* m_error = nullptr;
    QVBoxLayout* m_list = nullptr;
    QWidget* m_empty = nullptr;
    std::unique_ptr<KeyedWidgets> m_tiles;
    QHBoxLayout* m_createRow = nullptr;
    AppButton* m_create = nullptr;
    // Coroutines get only weak pointers to this, which expire with the screen. A lasting shared
    // copy elsewhere would keep the token valid after the widget is gone.
    std::shared_ptr<bool> m_alive = std::make_shared<bool>(true);
};

// The screen of "/projects/:id/guest".
QWidget* createGuestLinksScreen(ProviderScope& scope, const RouteMatch& match);

} // namespace korvane
