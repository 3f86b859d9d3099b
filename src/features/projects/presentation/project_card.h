#pragma once

#include "database/tables/projects_table.h"

#include <QWidget>

#include <functional>

namespace korvane {

// One active project on the projects screen: a bar in its colour, the name on one
// line, "Избранное" under a favourite's name, and the menu button at the end.
class ProjectCard : public QWidget
{
    Q_OBJECT

public:
    ProjectCard(const ProjectEntry& project, QWidget* menuButton, std::function<void()> onOpen,
                QWidget* parent = nullptr);

    const ProjectEntry& project() const { return m_project; }
    // A live change of the project repaints the same card.
    void setProject(const ProjectEntry& project);
    QString shownName() const;

protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;

private:
    QRect textArea() const;

    ProjectEntry m_project;
    QWidget* m_menuButton;
    std::function<void()> m_onOpen;
    bool m_hovered = false;
};

} // namespace korvane
