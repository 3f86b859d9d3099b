#pragma once

#include "features/invites/domain/invite_link_menu.h"
#include "features/members/application/project_member_providers.h"

#include <QPointer>
#include <QWidget>

#include <qcoro/qcorotask.h>

#include <memory>
#include <optional>

class QVBoxLayout;

namespace korvane {

class AppLabel;
class ErrorState;
class InviteController;
class KeyedWidgets;
class InviteLinksList;
class LinkSecretStore;
class ProviderScope;

// The invite links of a project, inside the members sheet of its owner or admins:
// lists them, creates one through the form, copies, re-issues, pauses, resumes and
// revokes them. Changes go through the invite controller; the list fetches again
// after each, and each state (loading, error, links) is a kept block shown in turn,
// so a fetch leaves the tiles, their focus and an open menu alone.
class InviteLinksSection : public QWidget
{
    Q_OBJECT

public:
    InviteLinksSection(ProviderScope& scope, QString projectId, QWidget* parent = nullptr);
    ~InviteLinksSection() override;

    // What the list shows now: "loading", "error", "empty" or "links".
    QString stateName() const { return m_state; }

    QCoro::Task<> create();
    QCoro::Task<> handle(ProjectInviteLink link, InviteLinkAction action);
    // Re-issues a link for its copy button: yields the new text or none.
    QCoro::Task<std::optional<QString>> reissue(QString linkId);

private:
    void refresh();
    QWidget* buildLoading();
    QWidget* buildLinks();
    void showError(const QString& error);
    void showLinks(const QList<ProjectInviteLink>& links);
    QWidget* buildTile(const ProjectInviteLink& link, const QDateTime& now);
    void say(const QString& message);

    ProviderScope& m_scope;
    QString m_projectId;
    std::shared_ptr<InviteLinksList> m_list;
    std::shared_ptr<InviteController> m_controller;
    std::shared_ptr<LinkSecretStore> m_store;
    // This device's own view of the caller's role: an owner refused by the server is
    // one whose new project has not reached it yet.
    std::shared_ptr<LiveValue<std::optional<MemberRole>>> m_myRole;
    QWidget* m_loading = nullptr;
    ErrorState* m_error = nullptr;
    QWidget* m_links = nullptr;
    AppLabel* m_empty = nullptr;
    std::unique_ptr<KeyedWidgets> m_tiles;
    QString m_state;
};

} // namespace korvane
