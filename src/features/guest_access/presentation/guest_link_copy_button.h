#pragma once

#include <QAbstractButton>
#include <QString>

#include <qcoro/qcorotask.h>

#include <functional>
#include <memory>
#include <optional>

namespace korvane {

// The copy button of a guest link row. It shows whether this device keeps the
// link's full text (the accent colour) or not (muted); pressed, it copies the text,
// or, when the text is not here, offers to re-issue the link and copies the new one.
class GuestLinkCopyButton : public QAbstractButton
{
    Q_OBJECT

public:
    struct Services
    {
        // The stored text (a fresh read); failures pass to the caller.
        std::function<QCoro::Task<std::optional<QString>>(QString linkId)> read;
        // Re-issues the link and yields its new text, or none after showing its own message.
        std::function<QCoro::Task<std::optional<QString>>()> rotate;
        std::function<void(const QString&)> copy;
    };

    GuestLinkCopyButton(QString linkId, Services services, QWidget* parent = nullptr);
    ~GuestLinkCopyButton() override;

    // Whether the text is kept here, once read; false while reading or after a failure.
    bool hasText() const { return m_hasText; }
    // Reads again whether the text is kept.
    void refresh();
    QSize sizeHint() const override { return {36, 36}; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    static QCoro::Task<> checkText(std::weak_ptr<bool> alive, GuestLinkCopyButton* self);
    static QCoro::Task<> copyOrOfferRotate(std::weak_ptr<bool> alive, GuestLinkCopyButton* self);

    QString m_linkId;
    Services m_services;
    bool m_hasText = false;
    std::shared_ptr<bool> m_alive = std::make_shared<bool>(true);
};

} // namespace korvane
