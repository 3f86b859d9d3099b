#pragma once

#include "database/tables/profiles_table.h"
#include "features/auth/domain/app_user.h"
#include "shared/widgets/column_page.h"

#include <qcoro/qcorotask.h>

#include <optional>

class QLineEdit;

namespace korvane {

class AccountActions;
class AppButton;
class AppLabel;
class AvatarView;
class ProfileController;
class ProviderScope;

// "/profile": who am I, my id, my name and avatar, the security actions and the
// account deletion. The user and the profile row come in through setUser() and
// setProfile() (create() wires them to the live sources).
class ProfileScreen : public ColumnPage
{
    Q_OBJECT

public:
    ProfileScreen(AccountActions& actions, ProfileController& profiles, QWidget* parent = nullptr);

    // The screen over the window's providers: the current user and its profile row.
    static ProfileScreen* create(ProviderScope& scope, QWidget* parent = nullptr);

    void setUser(AppUserPtr user);
    void setProfile(const std::optional<ProfileEntry>& profile);

    QLineEdit* nameField() const { return m_name; }
    QLineEdit* avatarField() const { return m_avatar; }
    AppButton* saveButton() const { return m_save; }
    AppButton* deleteButton() const { return m_delete; }
    bool isSaving() const { return m_saving; }

    void save();
    void copyUserId();
    void changePassword();
    void signOut();
    void signOutEverywhere();
    void deleteAccount();

private:
    QWidget* buildHeader();
    QWidget* buildIdRow();
    QWidget* buildProfileCard();
    QWidget* buildSecurityCard();
    QWidget* buildDangerZone();
    void refresh();
    void setSaving(bool saving);
    QCoro::Task<> runDelete();

    AccountActions& m_actions;
    ProfileController& m_profiles;
    AppUserPtr m_user;
    std::optional<ProfileEntry> m_profile;
    AvatarView* m_avatarView = nullptr;
    AppLabel* m_displayName = nullptr;
    AppLabel* m_email = nullptr;
    AppLabel* m_since = nullptr;
    QWidget* m_idRow = nullptr;
    AppLabel* m_userId = nullptr;
    QLineEdit* m_name = nullptr;
    QLineEdit* m_avatar = nullptr;
    AppButton* m_save = nullptr;
    AppButton* m_delete = nullptr;
    bool m_saving = false;
};

} // namespace korvane
