/*
 * Stores pending alerts as a compact JSON object and reads them back. Both directions must agree
 * on the key names and on "at" being milliseconds since the epoch.
 */
#include "features/notifications/application/alert_schedule_file.h"

#include <QDebug>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSaveFile>

namespace korvane {

QList<PendingAlert> AlertScheduleFile::load(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    // Damaged JSON gives a null document, whose object and array are empty, so the loop simply
    // does not run.
    const QJsonDocument document = QJsonDocument::fromJson(file.readAll());
    QList<PendingAlert> alerts;
    for (const QJsonValue& value : document.object().value(QStringLiteral("alerts")).toArray()) {
        const QJsonObject item = value.toObject();
        PendingAlert alert;
        // A missing or non-numeric id becomes -1 and the entry is dropped below, as is an array
        // element that is not an object.
        alert.id = item.value(QStringLiteral("id")).toInt(-1);
        alert.title = item.value(QStringLiteral("title")).toString();
        alert.body = item.value(QStringLiteral("body")).toString();
        alert.payload = item.value(QStringLiteral("payload")).toString();
        alert.when = QDateTime::fromMSecsSinceEpoch(qint64(item.value(QStringLiteral("at")).toDouble(-1)));
        // The key is tested separately because the default of -1 is itself a real instant, one
        // millisecond before the epoch.
        if (alert.id >= 0 && item.contains(QStringLiteral("at")))
            alerts.append(alert);
    }
    return alerts;
}

void AlertScheduleFile::save(const QString& path, const QList<PendingAlert>& alerts)
{
    QJsonArray items;
    for (const PendingAlert& alert : alerts) {
        // JSON numbers are doubles, which hold whole numbers exactly up to 2^53, far above present
        // millisecond times.
        items.append(QJsonObject{{QStringLiteral("id"), alert.id},
                                 {QStringLiteral("title"), alert.title},
                                 {QStringLiteral("body"), alert.body},
                                 {QStringLiteral("payload"), alert.payload},
                                 {QStringLiteral("at"), double(alert.when.toMSecsSinceEpoch())}});
    }
    // QSaveFile does not create missing directories.
    QDir().mkpath(QFileInfo(path).absolutePath());
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly)) {
        qWarning() << "notifications: cannot write the alert schedule" << path << file.errorString();
        return;
    }
    file.write(QJsonDocument(QJsonObject{{QStringLiteral("version"), 1}, {QStringLiteral("alerts"), items}})
                   .toJson(QJsonDocument::Compact));
    // commit also fails if the write above did, and the previous file then stays in place.
    if (!file.commit())
        qWarning() << "notifications: cannot write the alert schedule" << path << file.errorString();
}

} // namespace korvane
