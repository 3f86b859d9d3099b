#pragma once

#include "database/live_query.h"
#include "database/tables/profiles_table.h"
#include "features/navigation/presentation/shell_actions.h"

#include <QWidget>

#include <functional>
#include <memory>
#include <optional>

class QVBoxLayout;

namespace korvane {

class KeyedWidgets;
class ShellNavData;

// The "/browse" page of narrow windows: the account, the lists beyond today and
// upcoming, mentions and notifications, the pages of the sidebar and the projects.
class BrowseScreen : public QWidget
{
    Q_OBJECT

public:
    struct Sources
    {
        std::function<std::optional<QString>()> userEmail;
        std::function<int()> unreadMentions;
        std::function<int()> unreadNotifications;
        // The profile row of a user, followed so a new display name shows at once.
        std::function<std::shared_ptr<LiveQuery<std::optional<ProfileEntry>>>(const QString& userId)> watchProfile;
    };

    BrowseScreen(ShellNavData& data, ShellActions actions, Sources sources, QWidget* parent = nullptr);
    ~BrowseScreen() override;

    bool favouritesExpanded() const { return m_favouritesExpanded; }
    bool projectsExpanded() const { return m_projectsExpanded; }
    void toggleFavourites();
    void toggleProjects();

    // "?" and "Гость" without an e-mail; else the first character upper-cased and
    // the text before "@".
    static QString initialOf(const std::optional<QString>& email);
    static QString nameOf(const std::optional<QString>& email);
    // The profile's display name when it has one, else the name from the e-mail.
    static QString shownName(const std::optional<QString>& displayName, const std::optional<QString>& email);

private:
    void rebuild();
    QWidget* newProjectButton(QWidget* parent);
    void followProfile();
    std::optional<QString> displayName() const;

    ShellNavData& m_data;
    ShellActions m_actions;
    Sources m_sources;
    QVBoxLayout* m_list = nullptr;
    std::unique_ptr<KeyedWidgets> m_rows;
    QWidget* m_content = nullptr;
    bool m_favouritesExpanded = true;
    bool m_projectsExpanded = true;
    std::optional<QString> m_profileUserId;
    std::shared_ptr<LiveQuery<std::optional<ProfileEntry>>> m_profile;
};

} // namespace korvane
