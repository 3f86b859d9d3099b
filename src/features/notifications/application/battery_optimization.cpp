/*
 * Puts two battery optimisation calls to a method channel, with the overloads without an argument
 * using systemChannel(), and keeps exceptions from the invoke call away from the caller.
 */
#include "features/notifications/application/battery_optimization.h"

#include "features/notifications/application/system_channel.h"
#include "shared/util/method_channel.h"

#include <QDebug>

namespace korvane {

bool BatteryOptimization::isIgnored()
{
    return isIgnored(systemChannel());
}

bool BatteryOptimization::isIgnored(const MethodChannel& channel)
{
    try {
        // An empty answer, or even the string "false", is not a bool and therefore counts as true.
        const QVariant answer = channel.invoke(QStringLiteral("isIgnoringBatteryOptimizations"));
        // Only a plain yes or no counts as an answer.
        return answer.typeId() == QMetaType::Bool ? answer.toBool() : true;
    } catch (const std::exception& error) {
        qDebug().noquote() << "battery optimisation state unknown:" << error.what();
        return true;
    } catch (...) {
        return true;
    }
}

void BatteryOptimization::requestIgnore()
{
    requestIgnore(systemChannel());
}

void BatteryOptimization::requestIgnore(const MethodChannel& channel)
{
    try {
        // The answer is ignored, so a caller learns the outcome only by asking isIgnored again.
        channel.invoke(QStringLiteral("requestIgnoreBatteryOptimizations"));
    } catch (const std::exception& error) {
        qDebug().noquote() << "battery optimisation request failed:" << error.what();
    } catch (...) {
    }
}

} // namespace korvane
