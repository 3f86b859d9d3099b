#pragma once

#include <QByteArray>
#include <QList>
#include <QPair>
#include <QString>

namespace korvane {

using HeaderList = QList<QPair<QByteArray, QByteArray>>;

// Every auth call: the public key, the bearer (the key itself when signed out) and
// the API version that selects the newer error bodies.
HeaderList authHeaders(const QString& publicKey, const QString& bearer);

// Every REST call; `write` selects the write-side schema header.
HeaderList restHeaders(const QString& publicKey, const QString& bearer, bool write);

} // namespace korvane
