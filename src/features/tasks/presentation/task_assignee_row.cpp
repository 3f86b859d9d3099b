/*
 * Shows who a task is assigned to and lets the user change it. The row watches the member list of
 * the task's project and rebuilds its look from that list, the task and the read-only flag
 * whenever one of them changes. A tap opens a modal picker, whose result travels back as a small
 * map: either an assignment, written through the task controller, or a wish to invite people,
 * passed to a handler registered once for the whole program.
 */
#include "features/tasks/presentation/task_assignee_row.h"

#include "features/auth/application/current_user.h"
#include "features/members/application/members_providers.h"
#include "features/members/application/project_member_providers.h"
#include "features/tasks/application/task_controller.h"
#include "features/tasks/application/task_controller_provider.h"
#include "features/tasks/presentation/picker_row.h"
#include "features/tasks/presentation/editor_look.h"
#include "features/tasks/presentation/avatar_view.h"
#include "shared/widgets/app_icon_view.h"
#include "shared/theme/app_colors.h"
#include "shared/theme/app_text_styles.h"
#include "shared/widgets/adaptive_modal.h"
#include "shared/widgets/app_icon_button.h"
#include "shared/widgets/app_label.h"
#include "shared/widgets/modal_route.h"
#include "shared/widgets/user_write.h"

#include <QDebug>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollArea>
#include <QVBoxLayout>

namespace korvane {

namespace {

TaskAssigneeRow::InviteHandler& inviteHandler()
{
    // A function-local static is built on first use, so the handler can be registered before a row
    // exists. Until then it is empty, and choosing to invite just closes the picker.
    static TaskAssigneeRow::InviteHandler handler;
    return handler;
}

QList<ProjectMember> membersOf(const std::shared_ptr<void>& source)
{
    // The cast undoes the type erasure of m_members, so source has to be null or what
    // projectMemberListProvider returned. Null and a list without data both come back as no
    // members.
    auto* live = static_cast<LiveValue<QList<ProjectMember>>*>(source.get());
    return live && live->value().hasData() ? live->value().value() : QList<ProjectMember>{};
}

void assign(QWidget* context, ProviderScope& scope, const QString& taskId, const std::optional<QString>& userId)
{
    // Passing nullopt clears the assignee. The lambda captures by reference, so it has to run
    // before assign returns.
    runUserWrite(context, [&] { scope.read(taskControllerProvider)->setAssignee(taskId, userId); });
}

} // namespace

TaskAssigneeRow::TaskAssigneeRow(ProviderScope& scope, const TaskEntry& task, QWidget* parent)
    : QWidget(parent)
    , m_scope(scope)
    , m_task(task)
{
    setObjectName(QStringLiteral("taskAssigneeRow"));
    m_row = new QHBoxLayout(this);
    m_row->setContentsMargins(0, 2, 0, 2);
    m_row->setSpacing(8);
    m_person = new AppIconView(AppIcon::Person, 17, AppColorToken::TextMuted, this);
    m_row->addWidget(m_person);
    m_avatar = new AvatarView(QString(), QString(), 22, this);
    m_row->addWidget(m_avatar);
    m_text = new QLabel(this);
    m_text->setObjectName(QStringLiteral("assigneeText"));
    m_row->addWidget(m_text, 1);
    auto* clear = new AppIconButton(AppIcon::Close, QStringLiteral("Снять назначение"), this);
    clear->setObjectName(QStringLiteral("assigneeClear"));
    clear->setFixedSize(28, 28);
    // m_task is read at the click, so the button acts on the task last given to setTask.
    connect(clear, &AppIconButton::clicked, this, [this] { assign(this, m_scope, m_task.id, std::nullopt); });
    m_clear = clear;
    m_row->addWidget(m_clear);
    // Comes last because it ends in refresh(), which touches all the widgets made above.
    setTask(task);
}

void TaskAssigneeRow::setInviteHandler(InviteHandler handler)
{
    inviteHandler() = std::move(handler);
}

void TaskAssigneeRow::setTask(const TaskEntry& task)
{
    // The constructor has already copied the task into m_task, so comparing projects alone would
    // find no change on the first call and nothing would be watched. m_shown forces that first
    // subscription.
    const bool projectChanged = !m_shown || task.projectId != m_task.projectId;
    m_task = task;
    m_shown = true;
    if (projectChanged) {
        // Both holds on the previous project are dropped first, so a task moved out of its project
        // is left with no members.
        m_members.reset();
        m_profiles.reset();
        if (m_task.projectId) {
            const auto live = projectMemberListProvider.watch(m_scope, *m_task.projectId);
            m_members = live;
            connect(live.get(), &LiveValueBase::changed, this, &TaskAssigneeRow::refresh);
            m_profiles = projectMemberProfilesProvider.watch(m_scope, *m_task.projectId);
        }
    }
    // Needed even when the project stays the same, since the assignee may have changed.
    refresh();
}

void TaskAssigneeRow::setReadOnly(bool readOnly)
{
    m_readOnly = readOnly;
    refresh();
}

QString TaskAssigneeRow::shownText() const
{
    return m_text ? m_text->text() : QString();
}

void TaskAssigneeRow::refresh()
{
    // Stays empty when the assignee's id is not in the list, also while the list has no data yet;
    // the row then looks unassigned and hides the clear button.
    std::optional<ProjectMember> assignee;
    for (const ProjectMember& member : membersOf(m_members)) {
        if (m_task.projectId && m_task.assigneeUserId && member.userId == *m_task.assigneeUserId)
            assignee = member;
    }
    const bool hint = !m_task.projectId;
    m_tappable = !hint && !m_readOnly;
    setCursor(m_tappable ? Qt::PointingHandCursor : Qt::ArrowCursor);
    m_person->setVisible(!assignee);
    // The hint wraps over several lines, so the icon lines up with its top; otherwise the default
    // alignment returns.
    m_row->setAlignment(m_person, hint ? Qt::AlignTop : Qt::Alignment());
    m_avatar->setVisible(assignee.has_value());
    m_clear->setVisible(assignee && !m_readOnly);
    m_text->setWordWrap(hint);
    m_text->setFont((hint ? AppTextStyles::caption() : AppTextStyles::body()).font);
    if (hint) {
        m_text->setText(QStringLiteral("Доступно в проектах: переместите задачу в проект и пригласите участников."));
        setLabelColour(m_text, AppColors::textMuted());
    } else if (!assignee) {
        m_text->setText(QStringLiteral("Назначить ответственного"));
        setLabelColour(m_text, AppColors::textMuted());
    } else {
        m_avatar->setPerson(assignee->shownName(), assignee->userId);
        m_avatar->setAddress(assignee->avatarUrl.value_or(QString()));
        m_text->setText(assignee->shownName());
        setLabelColour(m_text, AppColors::textPrimary());
    }
}

void TaskAssigneeRow::mouseReleaseEvent(QMouseEvent* event)
{
    if (m_tappable && event->button() == Qt::LeftButton)
        showAssigneePicker(this, m_scope, m_task);
}

ModalRoute* showAssigneePicker(QWidget* context, ProviderScope& scope, const TaskEntry& task)
{
    // Callers have to expect null here, as no modal is opened.
    if (!task.projectId)
        return nullptr;
    const QString projectId = *task.projectId;
    const auto live = projectMemberListProvider.watch(scope, projectId);
    // The members' profiles are fetched while the picker is open.
    std::shared_ptr<void> profiles = projectMemberProfilesProvider.watch(scope, projectId);
    AdaptiveModalOptions options;
    options.isScrollControlled = true;
    options.maxWidth = 420;
    // The body closes the route with a map: {"assign": id} for a member, {"assign": invalid} for
    // nobody, {"invite": true} for the last row. Wrapping the empty choice in a map tells "nobody"
    // apart from a picker dismissed without a choice.
    ModalRoute* route = showAdaptiveModal(
        context,
        [live, task](ModalRoute& r) {
            auto* body = new QWidget;
            body->setObjectName(QStringLiteral("assigneePicker"));
            auto* column = new QVBoxLayout(body);
            column->setContentsMargins(16, 16, 16, 16);
            column->setSpacing(2);
            auto* title = new AppLabel(QStringLiteral("Ответственный"), AppTextStyles::sectionTitle(), body);
            title->setContentsMargins(4, 0, 0, 8);
            column->addWidget(title);
            // Read while the body is built, with no connection to later changes of the list.
            const QList<ProjectMember> members = live->value().hasData() ? live->value().value() : QList<ProjectMember>{};
            const std::optional<QString> me = currentUserId();
            if (!members.isEmpty()) {
                auto* nobody = new PickerRow(AppIcon::PersonOff, QStringLiteral("Без ответственного"), body);
                nobody->setIconColour(AppColors::textMuted());
                nobody->setSelected(!task.assigneeUserId);
                column->addWidget(nobody);
                QObject::connect(nobody, &PickerRow::clicked, body, [&r] { r.close(QVariantMap{{QStringLiteral("assign"), QVariant()}}); });
            }
            for (const ProjectMember& member : members) {
                const bool isMe = me && *me == member.userId;
                auto* row = new PickerRow(std::nullopt, member.shownName() + (isMe ? QStringLiteral(" (вы)") : QString()), body);
                row->setAvatar(member.shownName(), member.userId, member.avatarUrl.value_or(QString()));
                row->setSubtitle(memberRoleLabel(member.role));
                row->setSelected(task.assigneeUserId == member.userId);
                column->addWidget(row);
                // Copied because the lambda runs after the loop, when member no longer exists.
                const QString userId = member.userId;
                QObject::connect(row, &PickerRow::clicked, body, [&r, userId] { r.close(QVariantMap{{QStringLiteral("assign"), userId}}); });
            }
            // Also shown when the user is the sole member. One member who is somebody else gets no
            // hint, as there is a person to assign.
            if (members.isEmpty() || (members.size() == 1 && me && members.first().userId == *me)) {
                auto* hint = new AppLabel(QStringLiteral("Назначать можно только участников проекта. Пригласите людей, и они появятся в этом списке."),
                                          AppTextStyles::caption().withColor(AppColorToken::TextMuted), body);
                hint->setWordWrap(true);
                hint->setContentsMargins(4, 8, 4, 8);
                column->addWidget(hint);
            }
            auto* invite = new PickerRow(AppIcon::PersonAdd, QStringLiteral("Пригласить участников"), body);
            invite->setIconColour(AppColors::accent());
            invite->setTitleColour(AppColors::accent());
            column->addWidget(invite);
            QObject::connect(invite, &PickerRow::clicked, body, [&r] { r.close(QVariantMap{{QStringLiteral("invite"), true}}); });
            return body;
        },
        options);
    // Turns null if the page is destroyed while the picker is open, which both branches below
    // check before using it.
    QPointer<QWidget> caller(context);
    // profiles is captured without being used, to hold the subscription as long as this callback
    // lives. scope is held by reference and has to outlive the picker.
    route->onFinished(context, [&scope, task, projectId, caller, profiles](const QVariant& result) {
        if (!result.isValid())
            return;
        const QVariantMap choice = result.toMap();
        if (choice.contains(QStringLiteral("invite"))) {
            if (inviteHandler() && caller)
                inviteHandler()(caller, scope, projectId);
            return;
        }
        const QVariant userId = choice.value(QStringLiteral("assign"));
        // The picker has closed; the page that opened it says when the choice failed.
        if (!caller)
            return;
        // An invalid variant is the row without a person and becomes nullopt, which clears the
        // assignee.
        assign(caller, scope, task.id, userId.isValid() ? std::optional<QString>(userId.toString()) : std::nullopt);
    });
    return route;
}

} // namespace korvane
