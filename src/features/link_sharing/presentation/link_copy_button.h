#pragma once

#include "shared/widgets/app_icon_button.h"
#include "features/link_sharing/presentation/link_copy_action.h"

#include <QPointer>

#include <memory>

namespace korvane {

class LinkSecretStore;

// The copy button of a link row: filled when this device keeps the link's text,
// outlined when not (pressing it then offers to issue a new link). A disabled row
// (paused, expired, used up) cannot be copied but still shows which case it is.
class LinkCopyButton : public AppIconButton
{
    Q_OBJECT

public:
    LinkCopyButton(std::shared_ptr<LinkSecretStore> store, QString linkId, LinkReissue onRotate, bool enabled,
                   QWidget* parent = nullptr);

    bool hasText() const { return m_hasText; }
    // The view that answers for the copy (messages, the re-issue offer): a row that
    // is rebuilt when its list refreshes names the list, which outlives it.
    void setContext(QWidget* context) { m_context = context; }
    // Reads again whether the text is kept here.
    void refresh();

Q_SIGNALS:
    void textKnown(bool hasText);

private:
    void showState();

    std::shared_ptr<LinkSecretStore> m_store;
    QString m_linkId;
    LinkReissue m_onRotate;
    bool m_allowed;
    bool m_hasText = false;
    QPointer<QWidget> m_context;
};

} // namespace korvane
