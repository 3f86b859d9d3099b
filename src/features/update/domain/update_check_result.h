/*
 * Describes the state of a manual update check as a status plus optional details, together with
 * the Russian texts for its failures. The status tells which optional fields to expect; nothing in
 * the type enforces that pairing.
 */
#pragma once

#include "features/update/domain/app_release.h"

#include <QString>

#include <optional>

namespace korvane {

enum class UpdateCheckStatus { Idle, Checking, UpToDate, Available, Error };

// The outcome of a manual update check.
struct UpdateCheckResult
{
    UpdateCheckStatus status = UpdateCheckStatus::Idle;
    std::optional<QString> currentVersion; // upToDate and available
    std::optional<AppRelease> release;     // available
    std::optional<QString> message;        // error

    static inline const QString kEmptyManifest = QStringLiteral("Манифест обновления пуст.");
    static inline const QString kMalformedManifest = QStringLiteral("Манифест обновления заполнен некорректно.");
    static inline const QString kFailedPrefix = QStringLiteral("Не удалось проверить обновления: ");

    // Leaves version and release unset, so two results made here are equal exactly when their
    // messages are.
    static UpdateCheckResult error(const QString& message)
    {
        return {UpdateCheckStatus::Error, std::nullopt, std::nullopt, message};
    }

    bool operator==(const UpdateCheckResult&) const = default;
};

} // namespace korvane
