/*
 * Collects the values of a new invite link and turns them into a checked draft. submit() passes
 * values() to inviteDraftFromForm() and either shows the refusal in the form or emits submitted().
 * The expiry lives in m_expiresAt rather than in a widget, and setExpiry() keeps the button text
 * and the clear button in step with it. showInviteLinkForm() puts the form in a modal and awaits
 * its closing, while pickInviteExpiryDay() does the same for the calendar.
 */
#include "features/invites/presentation/invite_link_form.h"

#include "features/invites/domain/invite_link_wording.h"
#include "shared/widgets/await_modal.h"
#include "shared/widgets/app_icon_button.h"
#include "features/tasks/presentation/place_tile.h"
#include "shared/theme/app_colors.h"
#include "shared/theme/app_text_styles.h"
#include "shared/widgets/adaptive_modal.h"
#include "shared/widgets/app_button.h"
#include "shared/widgets/app_label.h"
#include "shared/widgets/inline_error.h"
#include "shared/widgets/modal_route.h"
#include "shared/widgets/day_picker_content.h"
#include "shared/widgets/dialog_buttons.h"

#include <QHBoxLayout>
#include <QLineEdit>
#include <QPointer>
#include <QTimer>
#include <QVBoxLayout>

#include <memory>

namespace korvane {

namespace {

// Three times 365 days, counted from the day the picker opens.
constexpr int kPickableDays = 1095;

QLineEdit* field(const QString& name, const QString& hint, QWidget* parent)
{
    auto* edit = new QLineEdit(parent);
    edit->setObjectName(name);
    edit->setPlaceholderText(hint);
    edit->setClearButtonEnabled(false);
    return edit;
}

AppLabel* caption(const QString& text, AppColorToken tone, QWidget* parent)
{
    auto* label = new AppLabel(text, AppTextStyles::caption(), parent);
    label->setTone(tone);
    label->setWordWrap(true);
    return label;
}

} // namespace

InviteLinkForm::InviteLinkForm(QWidget* parent)
    : QWidget(parent)
    , m_name(field(QStringLiteral("inviteNameField"), QStringLiteral("Название, например «Для подрядчиков»"), this))
    , m_role(new SegmentControl({memberRoleLabel(MemberRole::Member), memberRoleLabel(MemberRole::Viewer)}, this))
    , m_roleDescription(caption(QString(), AppColorToken::TextMuted, this))
    , m_expiry(new AppButton(QStringLiteral("Без срока"), AppButtonVariant::Secondary, this))
    , m_clearExpiry(new AppIconButton(AppIcon::Close, QStringLiteral("Убрать срок"), this, 32))
    , m_limit(field(QStringLiteral("inviteLimitField"), QStringLiteral("Лимит использований (пусто - без лимита)"), this))
    , m_password(field(QStringLiteral("invitePasswordField"), QStringLiteral("Пароль (необязательно)"), this))
    , m_error(new InlineError(QString(), this))
{
    setObjectName(QStringLiteral("inviteLinkForm"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(24, 12, 24, 24);
    column->setSpacing(0);
    column->addWidget(new AppLabel(QStringLiteral("Новая ссылка"), AppTextStyles::taskTitle(), this));
    column->addSpacing(16);
    column->addWidget(m_name);
    column->addSpacing(16);
    column->addWidget(caption(QStringLiteral("Роль"), AppColorToken::TextSecondary, this));
    column->addSpacing(6);
    m_role->setObjectName(QStringLiteral("inviteRoleChoice"));
    // Segment 0 is Member and 1 is Viewer, in the order of the labels given to the constructor.
    // values() and showRole() decode the index by that order, so the three places must change
    // together.
    m_role->setCurrent(0);
    column->addWidget(m_role);
    column->addSpacing(6);
    m_roleDescription->setObjectName(QStringLiteral("inviteRoleDescription"));
    column->addWidget(m_roleDescription);
    column->addSpacing(16);

    // Captions over the fields: once typed in, a field no longer shows its hint.
    column->addWidget(caption(QStringLiteral("Срок действия"), AppColorToken::TextSecondary, this));
    column->addSpacing(6);
    auto* expiryRow = new QHBoxLayout;
    expiryRow->setSpacing(6);
    m_expiry->setObjectName(QStringLiteral("inviteExpiryButton"));
    m_expiry->setAppIcon(AppIcon::Calendar);
    m_expiry->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    m_expiry->setMinimumWidth(80);
    expiryRow->addWidget(m_expiry, 1);
    m_clearExpiry->setObjectName(QStringLiteral("inviteClearExpiry"));
    // A new form has no expiry to clear; setExpiry() shows the button once there is one.
    m_clearExpiry->hide();
    expiryRow->addWidget(m_clearExpiry);
    column->addLayout(expiryRow);
    column->addSpacing(12);

    column->addWidget(caption(QStringLiteral("Лимит использований"), AppColorToken::TextSecondary, this));
    column->addSpacing(6);
    // A hint for on-screen keyboards, not a validator: other characters can still get in, so the
    // limit is checked as text on submit.
    m_limit->setInputMethodHints(Qt::ImhDigitsOnly);
    column->addWidget(m_limit);
    column->addSpacing(12);
    column->addWidget(caption(QStringLiteral("Пароль"), AppColorToken::TextSecondary, this));
    column->addSpacing(6);
    m_password->setEchoMode(QLineEdit::Password);
    column->addWidget(m_password);
    column->addSpacing(6);
    column->addWidget(caption(QStringLiteral("Сообщите пароль отдельно от ссылки - так безопаснее."),
                              AppColorToken::TextMuted, this));
    column->addSpacing(12);
    m_error->setObjectName(QStringLiteral("inviteFormError"));
    // Being hidden is what marks "no error" for setError() and errorText().
    m_error->hide();
    column->addWidget(m_error);
    column->addSpacing(8);

    const auto [buttons, cancel, create] = makeDialogButtons(QStringLiteral("Создать ссылку"), this);
    column->addLayout(buttons);

    // textEdited fires on the user's typing and not on setText(), so an old refusal goes away as
    // soon as a value is corrected. Return in these fields takes the same path as the create
    // button.
    for (QLineEdit* edit : {m_name, m_limit, m_password}) {
        connect(edit, &QLineEdit::textEdited, this, [this] { setError(QString()); });
        connect(edit, &QLineEdit::returnPressed, this, &InviteLinkForm::submit);
    }
    connect(m_role, &SegmentControl::picked, this, &InviteLinkForm::showRole);
    connect(m_expiry, &AppButton::clicked, this, &InviteLinkForm::pickExpiry);
    connect(m_clearExpiry, &QAbstractButton::clicked, this, [this] { setExpiry(std::nullopt); });
    connect(cancel, &AppButton::clicked, this, &InviteLinkForm::cancelled);
    connect(create, &AppButton::clicked, this, &InviteLinkForm::submit);
    // The first role was set before picked was connected and the description was created empty, so
    // it is filled once by hand here.
    showRole();
    // Focus given to the form lands in the name field.
    setFocusProxy(m_name);
    setFocusPolicy(Qt::StrongFocus);
}

InviteFormValues InviteLinkForm::values() const
{
    InviteFormValues values;
    values.name = m_name->text();
    // An index other than 1 counts as Member. The limit below stays raw text, so an empty entry
    // and a malformed one can still be told apart by the check.
    values.role = m_role->current() == 1 ? MemberRole::Viewer : MemberRole::Member;
    values.expiresAt = m_expiresAt;
    values.limitText = m_limit->text();
    values.password = m_password->text();
    return values;
}

// The one place that writes m_expiresAt. Assigning the member directly would leave the button text
// and the clear button showing the old state; none brings back the "no expiry" look.
void InviteLinkForm::setExpiry(std::optional<QDateTime> expiry)
{
    m_expiresAt = std::move(expiry);
    m_expiry->setText(m_expiresAt ? QStringLiteral("До ") + inviteDateText(m_expiresAt->date())
                                  : QStringLiteral("Без срока"));
    m_clearExpiry->setVisible(m_expiresAt.has_value());
}

QString InviteLinkForm::errorText() const
{
    // isHidden() reports an explicit hide, so the answer is also right while the form itself is
    // not on screen, where isVisible() would be false.
    return m_error->isHidden() ? QString() : m_error->message();
}

void InviteLinkForm::setError(const QString& message)
{
    // Runs on each edit, so it leaves early when there is no message to take away.
    if (message.isEmpty() && m_error->isHidden())
        return;
    m_error->setMessage(message);
    m_error->setVisible(!message.isEmpty());
}

void InviteLinkForm::showRole()
{
    const MemberRole role = m_role->current() == 1 ? MemberRole::Viewer : MemberRole::Member;
    m_roleDescription->setText(memberRoleDescription(role));
}

void InviteLinkForm::submit()
{
    // The outcome holds either a refusal text or a draft. The clock is read at submit, so an
    // expiry is judged by that moment and not by when the form was opened. After a refusal the
    // form stays open with its entries.
    const auto outcome = inviteDraftFromForm(values(), QDateTime::currentDateTime());
    if (const QString* refusal = std::get_if<QString>(&outcome)) {
        setError(*refusal);
        return;
    }
    Q_EMIT submitted(std::get<InviteLinkDraft>(outcome));
}

void InviteLinkForm::pickExpiry()
{
    // Opens on the day already chosen, else a week ahead: on 3 March the calendar starts at 10
    // March.
    const QDate initial = m_expiresAt ? m_expiresAt->date() : QDate::currentDate().addDays(7);
    // The lambda captures nothing on purpose: its closure is gone when pickExpiry() returns, while
    // the coroutine is still waiting for the picker. Parameters are copied into the coroutine
    // frame and stay valid.
    auto run = [](QPointer<InviteLinkForm> form, QDate initial) -> QCoro::Task<> {
        const std::optional<QDate> day = co_await pickInviteExpiryDay(form, initial);
        // The form may have been deleted while the picker was open. Without a chosen day the
        // earlier expiry stays.
        if (day && form)
            form->setExpiry(inviteExpiryForDay(*day));
    };
    run(QPointer<InviteLinkForm>(this), initial);
}

QCoro::Task<std::optional<InviteLinkDraft>> showInviteLinkForm(QWidget* context)
{
    // Shared between this coroutine and the submitted handler, so the draft outlives the form that
    // produced it.
    auto result = std::make_shared<std::optional<InviteLinkDraft>>();
    AdaptiveModalOptions options;
    options.isScrollControlled = true;
    ModalRoute* route = showAdaptiveModal(context, [result](ModalRoute& route) {
        auto* form = new InviteLinkForm;
        // The draft is stored before the route closes, because closing is what lets the waiting
        // coroutine go on and read it.
        QObject::connect(form, &InviteLinkForm::submitted, form, [result, &route](const InviteLinkDraft& draft) {
            *result = draft;
            route.close(true);
        });
        QObject::connect(form, &InviteLinkForm::cancelled, form, [&route] { route.close(false); });
        return form;
    }, options);
    co_await awaitModal(route);
    // The modal's own answer is not looked at: cancelling or dismissing leaves the result empty,
    // which is the "none" the caller gets.
    co_return *result;
}

QCoro::Task<std::optional<QDate>> pickInviteExpiryDay(QWidget* context, QDate initial)
{
    const QDate today = QDate::currentDate();
    const DayPickerSpec spec{QStringLiteral("inviteExpiryPicker"), QStringLiteral("Ссылка действует до"),
                             QStringLiteral("inviteExpiryCalendar"), today, today.addDays(kPickableDays), initial,
                             QStringLiteral("Готово"), QStringLiteral("pickDayButton")};
    ModalRoute* route = showAdaptiveModal(context, [spec](ModalRoute& route) { return makeDayPickerContent(route, spec); });
    const QVariant answer = co_await awaitModal(route);
    // A dismissed picker gives an invalid variant, and one that does not convert to a date gives
    // an invalid QDate; both end as none.
    if (!answer.isValid() || !answer.toDate().isValid())
        co_return std::nullopt;
    co_return answer.toDate();
}

} // namespace korvane
