#pragma once

#include "features/profile/domain/avatar_source_policy.h"

#include <QImage>
#include <QPointer>
#include <QWidget>

class QNetworkAccessManager;
class QNetworkReply;

namespace korvane {

// The round avatar (radius 32): the image at the profile's address when the policy
// allows fetching it and it arrives within the size cap; a person outline when
// there is no address; a plain circle when it cannot be shown.
class AvatarView : public QWidget
{
    Q_OBJECT

public:
    explicit AvatarView(AvatarSourcePolicy policy, QWidget* parent = nullptr);

    void setAddress(const QString& address);
    QString address() const { return m_address; }
    bool hasImage() const { return !m_image.isNull(); }

Q_SIGNALS:
    void imageChanged();

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void onFinished(QNetworkReply* reply);

    AvatarSourcePolicy m_policy;
    QNetworkAccessManager* m_network = nullptr;
    QPointer<QNetworkReply> m_reply;
    QString m_address;
    QImage m_image;
};

} // namespace korvane
