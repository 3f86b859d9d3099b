#pragma once

#include "features/settings/domain/app_settings.h"
#include "shared/widgets/app_icon_view.h"
#include "features/settings/presentation/settings_page_frame.h"

#include <functional>
#include <memory>

namespace korvane {

class AppLabel;
class SettingsCard;

// One entry of the settings overview: a tinted icon tile, title over subtitle, chevron.
class SettingsNavRow : public QWidget
{
    Q_OBJECT

public:
    // `tint` none: the accent (read when painting, so it follows the accent).
    SettingsNavRow(AppIcon icon, std::optional<QColor> tint, const QString& title, const QString& subtitle,
                   QWidget* parent = nullptr);

    QString title() const;
    QString subtitle() const;
    void setSubtitle(const QString& subtitle);
    QColor tint() const;

Q_SIGNALS:
    void activated();

protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void elideSubtitle();

    AppIcon m_icon;
    std::optional<QColor> m_tint;
    AppLabel* m_title;
    AppLabel* m_subtitle;
    QString m_subtitleText;
    bool m_hovered = false;
};

// "/settings": the entry to every preference, one row per area. It writes nothing.
class SettingsScreen : public SettingsPageFrame
{
    Q_OBJECT

public:
    using Navigate = std::function<void(const QString& location)>;

    // `versionText` empty while unknown.
    SettingsScreen(Navigate navigate, const QString& versionText, QWidget* parent = nullptr);

    void setSettings(const AppSettings& settings);
    QList<SettingsNavRow*> visibleRows() const;
    SettingsNavRow* row(const QString& location) const;

    // The subtitle of the appearance row for a theme mode.
    static QString themeSubtitle(AppThemeMode mode);

private:
    SettingsNavRow* addRow(AppIcon icon, std::optional<QColor> tint, const QString& title, const QString& subtitle,
                           const QString& location);
    void showRowsFor(bool wide);

    Navigate m_navigate;
    SettingsCard* m_card;
    QList<SettingsNavRow*> m_rows;
    QList<QWidget*> m_dividers;
    SettingsNavRow* m_appearance = nullptr;
    SettingsNavRow* m_shortcuts = nullptr;
};

} // namespace korvane
