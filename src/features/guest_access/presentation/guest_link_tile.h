#pragma once

#include "features/guest_access/domain/guest_link.h"
#include "features/guest_access/presentation/guest_link_action.h"
#include "features/link_sharing/presentation/link_copy_action.h"
#include "shared/theme/app_colors.h"

#include <QWidget>

namespace korvane {

class AppIconButton;
class AppLabel;
class LinkCopyButton;
class LinkSecretStore;

// One guest link in a bordered, rounded box: its name, a lock when it has a
// password, the copy button and the menu; under them what it shows, until when and
// when it was last opened, and why it does not open when it does not.
class GuestLinkTile : public QWidget
{
    Q_OBJECT

public:
    // `copyContext` answers for the copy button (its messages, the re-issue offer):
    // the list, which outlives a row rebuilt on refresh.
    GuestLinkTile(const GuestLink& link, const QDateTime& now, std::shared_ptr<LinkSecretStore> secrets,
                  LinkReissue onRotate, QWidget* copyContext, QWidget* parent = nullptr);

    const GuestLink& link() const { return m_link; }
    LinkCopyButton* copyButton() const { return m_copy; }
    AppIconButton* menuButton() const { return m_menu; }
    AppLabel* titleLabel() const { return m_title; }
    // The texts of the lines under the name, in order.
    QStringList detailLines() const;
    // The menu's item texts, in order.
    QStringList menuTexts() const;

Q_SIGNALS:
    void actionChosen(const GuestLink& link, GuestLinkAction action);

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void openMenu();
    AppLabel* addLine(const QString& text, AppColorToken tone);

    GuestLink m_link;
    AppLabel* m_title = nullptr;
    LinkCopyButton* m_copy = nullptr;
    AppIconButton* m_menu = nullptr;
    QList<AppLabel*> m_lines;
};

} // namespace korvane
