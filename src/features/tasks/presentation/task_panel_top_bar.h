#pragma once

#include <QWidget>

class QLabel;

namespace korvane {

class AppIconButton;
class AppIconView;

// The task panel's top bar: the task's project (icon and name), "Еще" and "Закрыть".
class TaskPanelTopBar : public QWidget
{
    Q_OBJECT

public:
    explicit TaskPanelTopBar(QWidget* parent = nullptr);

    void setProject(const QString& name, bool inProject);
    QString projectName() const;
    // Where the "Еще" menu hangs from.
    QWidget* moreButton() const;

Q_SIGNALS:
    void moreRequested();
    void closeRequested();

private:
    AppIconView* m_projectIcon;
    QLabel* m_projectName;
    AppIconButton* m_moreButton;
};

} // namespace korvane
