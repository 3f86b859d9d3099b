#pragma once

#include <QString>

#include <qcoro/qcorotask.h>

#include <functional>
#include <memory>
#include <optional>

class QWidget;

namespace korvane {

class LinkSecretStore;

// Issues a link anew, keeps its new text and yields it; or shows its own failure
// message and yields none.
using LinkReissue = std::function<QCoro::Task<std::optional<QString>>()>;

// Copies the text of a link kept on this device. Without one (the link was made on
// another device) it explains why and offers to issue a new link, which stops the
// old one; the new text is then copied. Nothing is shown once `context` is gone.
QCoro::Task<> copyLinkOrOfferRotate(QWidget* context, std::shared_ptr<LinkSecretStore> store, QString linkId,
                                    LinkReissue reissue);

} // namespace korvane
