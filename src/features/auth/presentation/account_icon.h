#pragma once

#include "shared/theme/app_colors.h"

#include <QIcon>
#include <QWidget>

class QPainter;

namespace korvane {

// Icons of the account, sync and update views, drawn as vectors on a 24-unit grid.
enum class AccountIcon
{
    Eye,
    EyeOff,
    CloudDone,
    CloudOff,
    CloudSync,
    CloudUpload,
    CloudQueue,
    SyncProblem,
    Refresh,
    SystemUpdate,
    Download,
    Install,
    Settings,
    Warning,
    Person,
    Badge,
    Copy,
    Lock,
    Key,
    Logout,
    Devices,
    ChevronRight,
    Share,
    Close,
};

void paintAccountIcon(QPainter& painter, AccountIcon icon, const QRectF& box, const QColor& color);
// The icon as a QIcon in `color`, for actions and tool buttons.
QIcon accountQIcon(AccountIcon icon, const QColor& color, int size = 20);

// An icon at a fixed size in a token colour.
class AccountIconView : public QWidget
{
    Q_OBJECT

public:
    AccountIconView(AccountIcon icon, int size, AppColorToken color, QWidget* parent = nullptr);

    AccountIcon icon() const { return m_icon; }
    void setIcon(AccountIcon icon, AppColorToken color);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    AccountIcon m_icon;
    AppColorToken m_color;
};

} // namespace korvane
