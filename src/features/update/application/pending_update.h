#pragma once

#include "shared/util/async_value.h"
#include "features/update/domain/app_release.h"

#include <QObject>

#include <optional>

namespace korvane {

class UpdateRepository;

// The newer release, if any, checked once per run when first read. A failure leaves
// it in the error state, which the banner shows as nothing.
class PendingUpdate : public QObject
{
    Q_OBJECT

public:
    explicit PendingUpdate(UpdateRepository& repository, QObject* parent = nullptr);

    const AsyncValue<std::optional<AppRelease>>& value() const { return m_value; }
    // The release to offer, when there is one.
    std::optional<AppRelease> release() const;
    void start();
    // For views and tests that already know the answer.
    void setValue(AsyncValue<std::optional<AppRelease>> value);

Q_SIGNALS:
    void changed();

private:
    UpdateRepository& m_repository;
    AsyncValue<std::optional<AppRelease>> m_value = AsyncValue<std::optional<AppRelease>>::loading();
    bool m_started = false;
};

} // namespace korvane
