#pragma once

#include "features/members/domain/members_sheet_rules.h"
#include "shared/providers/live_value.h"

#include <QPointer>
#include <QWidget>

#include <memory>
#include <optional>
#include <vector>

class QLineEdit;
class QVBoxLayout;

namespace korvane {

class KeyedWidgets;

class AppButton;
class InlineError;
class MemberTile;
class ModalRoute;
class ProviderScope;

// The members panel of a project: the members with their roles, and for its
// managers adding a member, changing roles, removing members and the invite links.
class MembersSheet : public QWidget
{
    Q_OBJECT

public:
    MembersSheet(ProviderScope& scope, QString projectId, std::optional<QString> ownerUserId, bool dialogMode,
                 QWidget* parent = nullptr);
    ~MembersSheet() override;

    bool viewerManages() const;
    QList<MemberTile*> tiles() const;
    QString errorText() const;
    QLineEdit* addField() const { return m_addField; }
    AppButton* addButton() const { return m_addButton; }

    void addMember();
    void changeRole(const ProjectMember& member, MemberRole role);
    // Asks first; the row goes only on "Убрать".
    void removeMember(const ProjectMember& member);

Q_SIGNALS:
    void closeRequested();
    void navigationRequested(const QString& location);

private:
    void rebuildManagement();
    void buildMemberList();
    void rebuildMembers();
    void requestProfiles(const QList<ProjectMember>& members);
    void setBusy(bool busy);
    void setError(const QString& message);
    MembersViewer viewer() const;
    OwnerProfile ownerProfile() const;
    void watch(const std::shared_ptr<LiveValueBase>& source, void (MembersSheet::*slot)());

    ProviderScope& m_scope;
    QString m_projectId;
    std::optional<QString> m_ownerUserId;
    bool m_dialogMode;
    std::shared_ptr<LiveValue<QList<ProjectMember>>> m_members;
    std::shared_ptr<LiveValue<std::optional<MemberRole>>> m_myRole;
    std::shared_ptr<LiveValue<OwnerProfile>> m_owner;
    std::vector<std::shared_ptr<LiveValueBase>> m_sources;
    QVBoxLayout* m_management = nullptr;
    QVBoxLayout* m_list = nullptr;
    QPointer<QWidget> m_managementBox;
    QWidget* m_listLoading = nullptr;
    QWidget* m_listError = nullptr;
    QWidget* m_noMembers = nullptr;
    std::unique_ptr<KeyedWidgets> m_tiles;
    QLineEdit* m_addField = nullptr;
    AppButton* m_addButton = nullptr;
    InlineError* m_error = nullptr;
    QString m_errorText;
    QString m_addText;
    bool m_busy = false;
    bool m_managing = false;
    bool m_profilesRequested = false;
};

// Opens the members panel: at the right edge of a window at least 700 wide, else as
// a bottom sheet. `ownerUserId` is the project's creator, when known.
ModalRoute* showMembersSheet(QWidget* context, ProviderScope& scope, const QString& projectId,
                             const std::optional<QString>& ownerUserId);

} // namespace korvane
