#pragma once

#include "features/shell/presentation/shell_actions.h"

#include <QWidget>

#include <functional>
#include <optional>

class QVBoxLayout;

namespace korvane {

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
    };

    BrowseScreen(ShellNavData& data, ShellActions actions, Sources sources, QWidget* parent = nullptr);

    bool favouritesExpanded() const { return m_favouritesExpanded; }
    bool projectsExpanded() const { return m_projectsExpanded; }
    void toggleFavourites();
    void toggleProjects();

    // "?" and "Гость" without an e-mail; else the first character upper-cased and
    // the text before "@".
    static QString initialOf(const std::optional<QString>& email);
    static QString nameOf(const std::optional<QString>& email);

private:
    void rebuild();

    ShellNavData& m_data;
    ShellActions m_actions;
    Sources m_sources;
    QVBoxLayout* m_list = nullptr;
    QWidget* m_content = nullptr;
    bool m_favouritesExpanded = true;
    bool m_projectsExpanded = true;
};

} // namespace korvane
