/*
 * Runs one settings write and turns a thrown exception into a snack message and a false result.
 */
#include "features/settings/presentation/settings_write.h"

#include "shared/util/user_facing_error.h"
#include "shared/widgets/app_snack.h"

#include <QDebug>

namespace korvane {

bool runSettingsWrite(QWidget* context, const std::function<void()>& write)
{
    try {
        write();
        return true;
    } catch (const UserFacingError& error) {
        AppSnack::show(context, error.message());
    } catch (const std::exception& error) {
        // The technical text goes to the log only, and the user sees the general message below.
        qWarning() << "settings: saving failed:" << error.what();
        AppSnack::show(context, QStringLiteral("Не удалось сохранить изменения"));
    }
    return false;
}

} // namespace korvane
