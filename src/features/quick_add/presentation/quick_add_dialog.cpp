/*
 * Shows the quick-add form in a dialog or a sheet and turns what is typed and picked into a new
 * task. Edits of the title are parsed at once and handed to m_state, which also receives the
 * values picked by hand; the chips and the project button are drawn from what m_state reports.
 * Submitting parses the line again, asks m_state for a draft and passes it to the task controller,
 * and a failure comes back as text inside the form. A window that already holds an open form gets
 * the focus moved there instead of a second form.
 */
#include "features/quick_add/presentation/quick_add_dialog.h"
#include "features/quick_add/presentation/quick_add_syntax_sheet.h"

#include "database/live_query.h"
#include "features/notifications/application/notification_service.h"
#include "features/notifications/application/notification_service_provider.h"
#include "features/projects/application/project_providers.h"
#include "features/quick_add/domain/quick_add_parser.h"
#include "features/quick_add/presentation/quick_add_title_field.h"
#include "features/settings/application/settings_providers.h"
#include "features/tasks/application/task_controller.h"
#include "features/tasks/application/task_controller_provider.h"
#include "features/tasks/application/task_repository_provider.h"
#include "features/tasks/domain/reminder_presets.h"
#include "features/tasks/domain/task_input_limits.h"
#include "features/tasks/presentation/editor_look.h"
#include "shared/widgets/app_icon_view.h"
#include "shared/widgets/chip.h"
#include "shared/widgets/chip_look.h"
#include "shared/widgets/keyed_widgets.h"
#include "features/tasks/presentation/reminder_picker.h"
#include "shared/widgets/popup_menu.h"
#include "features/tasks/presentation/reschedule_sheet.h"
#include "shared/theme/app_colors.h"
#include "shared/theme/app_text_styles.h"
#include "shared/theme/parse_accent_hex.h"
#include "shared/util/best_effort.h"
#include "shared/util/user_facing_error.h"
#include "shared/widgets/adaptive_modal.h"
#include "shared/widgets/app_button.h"
#include "shared/widgets/app_icon_button.h"
#include "shared/widgets/app_sheet.h"
#include "shared/widgets/inline_error.h"
#include "shared/widgets/modal_layer.h"
#include "shared/widgets/modal_route.h"
#include "shared/widgets/wrap_layout.h"

#include <QApplication>
#include <QDebug>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLocale>
#include <QMenu>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

namespace korvane {

namespace {

// Shown for failures that carry no message meant for the user; their detail goes to the log.
const QString kAddFailed = QStringLiteral("Не удалось добавить задачу. Попробуйте ещё раз.");
// Rounds 0 to 7 make eight attempts. With 60 ms between them, the last comes about 420 ms after
// the first.
constexpr int kFocusRounds = 8;
constexpr int kFocusRetryMs = 60;

QWidget* divider(QWidget* parent)
{
    return editorDivider(parent);
}

QColor projectColour(const ProjectEntry& project)
{
    // Colour text that cannot be parsed falls back to a fixed green, so the project still gets a
    // coloured icon.
    const auto colour = parseAccentHex(project.color);
    return colour ? *colour : QColor(0x2B, 0xB6, 0x73);
}

QList<ProjectEntry> projectsOf(const std::shared_ptr<void>& source)
{
    // The pointer arrives without its type, so this cast holds only for the object read from
    // projectsProvider. A null source or a list that has not loaded yet gives an empty list.
    auto* live = static_cast<LiveValue<QList<ProjectEntry>>*>(source.get());
    return live && live->value().hasData() ? live->value().value() : QList<ProjectEntry>{};
}

QIcon dotIcon(const QColor& colour)
{
    // 32 device pixels at ratio 2 make a 16-unit icon, and the 8-unit circle starting at 4 sits in
    // its centre. The ratio is set before the painter opens, as the drawing coordinates depend on
    // it.
    QPixmap pixmap(32, 32);
    pixmap.setDevicePixelRatio(2);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(colour);
    painter.drawEllipse(QRectF(4, 4, 8, 8));
    return QIcon(pixmap);
}

} // namespace

// Several initialisers use widgets built by earlier ones: the chip layout needs m_chipRow, the
// project label and icon need m_projectButton. C++ initialises members in the order the class
// declares them, not the order written here, so that declaration order must be kept.
QuickAddDialogContent::QuickAddDialogContent(ProviderScope& scope, QuickAddInitialValues initial,
                                             std::function<void()> onClose, QWidget* parent)
    : QWidget(parent)
    , m_scope(scope)
    , m_state(std::move(initial))
    , m_onClose(std::move(onClose))
    , m_title(new QuickAddTitleField(false, this))
    , m_note(new QPlainTextEdit(this))
    , m_chipRow(new QWidget(this))
    , m_chipLayout(new WrapLayout(m_chipRow, 8))
    , m_error(new InlineError(QString(), this))
    , m_projectButton(new QPushButton(this))
    , m_projectLabel(new QLabel(m_projectButton))
    , m_projectIcon(new AppIconView(AppIcon::Inbox, 16, AppColorToken::TextSecondary, m_projectButton))
    , m_cancel(new AppButton(QStringLiteral("Отмена"), AppButtonVariant::Ghost, this))
    , m_add(new AppButton(QStringLiteral("Добавить задачу"), AppButtonVariant::Primary, this))
{
    setObjectName(QStringLiteral("quickAddDialog"));
    // The local copies keep the full types that the connect calls at the end need. The members
    // keep the sources for later reads, where they are cast back.
    const auto projects = m_scope.read(projectsProvider);
    const auto settings = m_scope.read(appSettingsProvider);
    m_projects = projects;
    m_settings = settings;

    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(20, 18, 20, 16);
    column->setSpacing(6);

    auto* titleRow = new QHBoxLayout;
    titleRow->setSpacing(8);
    m_title->setObjectName(QStringLiteral("quickAddTitle"));
    m_title->setPlaceholderText(QStringLiteral("Название задачи"));
    QFont titleFont = AppTextStyles::taskTitle().font;
    titleFont.setPixelSize(AppTextStyles::scaled(17));
    m_title->setFont(titleFont);
    makeBareField(m_title, AppColors::textPrimary());
    titleRow->addWidget(m_title, 1);
    auto* help = new AppIconButton(AppIcon::None, QStringLiteral("Подсказки по вводу"), this);
    help->setObjectName(QStringLiteral("quickAddHelp"));
    auto* helpGlyph = new AppIconView(AppIcon::Help, 20, AppColorToken::TextMuted, help);
    helpGlyph->move(8, 8);
    help->setToolTip(QStringLiteral("Подсказки по вводу: «завтра 15:00», «p1», «#Проект», «@метка», «каждый день»"));
    titleRow->addWidget(help);
    connect(help, &QAbstractButton::clicked, this, [this] { showQuickAddSyntaxSheet(this); });
    column->addLayout(titleRow);

    m_note->setObjectName(QStringLiteral("quickAddNote"));
    m_note->setPlaceholderText(QStringLiteral("Описание"));
    m_note->setFrameShape(QFrame::NoFrame);
    m_note->setFont(AppTextStyles::body().font);
    makeBareField(m_note, AppColors::textSecondary());
    const int line = QFontMetrics(m_note->font()).lineSpacing();
    // Two lines of text plus 12 pixels: a line spacing of 18 gives a height of 48. A longer note
    // scrolls.
    m_note->setFixedHeight(line * 2 + 12);
    // Lets eventFilter see the note's keys before the field does, which is how Ctrl+Enter can
    // submit from there.
    m_note->installEventFilter(this);
    column->addWidget(m_note);

    m_chipRow->setObjectName(QStringLiteral("quickAddChips"));
    m_chipLayout->setContentsMargins(0, 4, 0, 4);
    m_chipList = std::make_unique<KeyedWidgets>(m_chipLayout);
    column->addWidget(m_chipRow);
    m_error->setObjectName(QStringLiteral("quickAddError"));
    m_error->hide();
    column->addWidget(m_error);
    column->addSpacing(6);
    column->addWidget(divider(this));
    column->addSpacing(8);

    m_projectButton->setObjectName(QStringLiteral("quickAddProject"));
    m_projectButton->setToolTip(QStringLiteral("Проект"));
    m_projectButton->setCursor(Qt::PointingHandCursor);
    m_projectButton->setStyleSheet(QStringLiteral("QPushButton { border: 1px solid %1; border-radius: 8px; background: transparent; min-height: 32px; }"
                                                  "QPushButton:hover { background: %2; }")
                                       .arg(AppColors::borderMuted().name(), AppColors::surfaceHover().name()));
    auto* selector = new QHBoxLayout(m_projectButton);
    selector->setContentsMargins(10, 4, 8, 4);
    selector->setSpacing(6);
    selector->addWidget(m_projectIcon);
    m_projectLabel->setFont(AppTextStyles::caption().font);
    m_projectLabel->setStyleSheet(QStringLiteral("color: %1; background: transparent; border: none;").arg(AppColors::textSecondary().name()));
    m_projectLabel->setObjectName(QStringLiteral("quickAddProjectName"));
    selector->addWidget(m_projectLabel, 1);
    // The chevron of the application's other drop-downs.
    selector->addWidget(new AppIconView(AppIcon::ChevronDown, 16, AppColorToken::TextMuted, m_projectButton));
    connect(static_cast<QPushButton*>(m_projectButton), &QPushButton::clicked, this, &QuickAddDialogContent::pickProject);

    m_cancel->setObjectName(QStringLiteral("quickAddCancel"));
    m_add->setObjectName(QStringLiteral("quickAddSubmit"));
    // The width is read once, while the form is built, so resizing the window later does not
    // switch between the two button layouts.
    QWidget* window = parent ? parent->window() : nullptr;
    const bool wide = window && window->width() >= 900;
    if (wide) {
        auto* actions = new QHBoxLayout;
        actions->setSpacing(8);
        actions->addWidget(m_projectButton);
        actions->addStretch();
        actions->addWidget(m_cancel);
        actions->addWidget(m_add);
        column->addLayout(actions);
    } else {
        column->addWidget(m_projectButton);
        column->addSpacing(12);
        auto* actions = new QHBoxLayout;
        actions->setSpacing(8);
        m_add->setText(QStringLiteral("Добавить"));
        m_add->setAppIcon(AppIcon::Plus);
        m_add->setCompact(true);
        // The cancel button made in the initialiser list has the variant for the wide layout, so
        // it is replaced here. This has to happen before the clicked connection below, which would
        // otherwise be lost with the deleted button. The object name is set again for the same
        // reason.
        delete m_cancel;
        m_cancel = new AppButton(QStringLiteral("Отмена"), AppButtonVariant::Secondary, this);
        m_cancel->setObjectName(QStringLiteral("quickAddCancel"));
        m_cancel->setCompact(true);
        actions->addWidget(m_cancel, 1);
        actions->addWidget(m_add, 1);
        column->addLayout(actions);
    }
    connect(m_cancel, &AppButton::clicked, this, [this] {
        if (m_onClose)
            m_onClose();
    });
    connect(m_add, &AppButton::clicked, this, &QuickAddDialogContent::submit);
    connect(m_title, &QuickAddTitleField::textChanged, this, &QuickAddDialogContent::onTitleChanged);
    connect(m_title, &QuickAddTitleField::submitted, this, &QuickAddDialogContent::submit);
    // Projects and settings can load or change while the form is open; these two connections
    // redraw the parts that depend on them.
    connect(projects.get(), &LiveValueBase::changed, this, &QuickAddDialogContent::updateProjectSelector);
    connect(settings.get(), &LiveQueryBase::changed, this, &QuickAddDialogContent::rebuildChips);
    // The first draw shows the initial values before anything is typed.
    rebuildChips();
    updateProjectSelector();
    // Waits until control is back in the event loop, after the form has been handed to whoever
    // shows it. With `this` as context the call is dropped if the form is destroyed first.
    QTimer::singleShot(0, this, [this] { focusTitle(0); });
}

// Defined here because destroying the unique_ptr to KeyedWidgets needs the complete type.
QuickAddDialogContent::~QuickAddDialogContent() = default;

QString QuickAddDialogContent::errorText() const
{
    // isHidden() reports the label's own hidden flag, so the message can be read even while the
    // form around it is not on screen.
    return m_error->isHidden() ? QString() : m_error->message();
}

QString QuickAddDialogContent::shownProjectName() const
{
    return m_projectLabel->text();
}

void QuickAddDialogContent::focusTitle(int round)
{
    if (round >= kFocusRounds)
        return;
    // Focus on another field of this form ends the attempts. Focus elsewhere, or none at all, does
    // not, and the title asks for it.
    QWidget* focused = QApplication::focusWidget();
    if (focused && focused != m_title && isAncestorOf(focused))
        return; // the user has moved on
    m_title->setFocus(Qt::OtherFocusReason);
    // hasFocus() stays false while the window is inactive, so a request made too early is repeated
    // after a pause.
    if (m_title->hasFocus())
        return;
    QTimer::singleShot(kFocusRetryMs, this, [this, round] { focusTitle(round + 1); });
}

bool QuickAddDialogContent::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_note && event->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        const bool enter = key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter;
        const bool keypad = key->modifiers() & Qt::KeypadModifier;
        // Enter on the main keys without Ctrl still starts a new line in the note. Ctrl+Enter and
        // the keypad's Enter submit, and returning true keeps the line break out of the text.
        if (enter && ((key->modifiers() & Qt::ControlModifier) || keypad)) {
            submit();
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

void QuickAddDialogContent::onTitleChanged()
{
    const QString text = m_title->text().trimmed();
    std::optional<ParseResult> parse;
    if (!text.isEmpty()) {
        // The parser throws when nothing is left for a title, as when only a date has been typed
        // so far. That is normal in the middle of typing, so it counts as having no parse and
        // shows no error; submit does report it.
        try {
            parse = m_scope.read(quickAddParserProvider)->parse(text, QDateTime::currentDateTime());
        } catch (const UserFacingError&) {
            parse.reset();
        }
    }
    // An empty parse is passed on as well, so values read from text that has since been deleted do
    // not linger.
    if (m_state.takeParse(parse))
        rebuildChips();
}

QList<QuickAddAction> QuickAddDialogContent::shownActions() const
{
    // Until the settings have loaded, the full set of actions is shown.
    auto* live = static_cast<LiveQuery<AppSettings>*>(m_settings.get());
    return live && live->value().hasData() ? live->value().value().quickAddActions : allQuickAddActions();
}

void QuickAddDialogContent::rebuildChips()
{
    ++m_chipBuilds;
    const QDate today = QDate::currentDate();
    // The chips stay and are updated where they stand: one may have the keyboard or
    // be the anchor of its open picker.
    QList<KeyedWidget> chips;
    // Queues the description of a chip rather than a chip. `make` builds and connects a new one,
    // `show` only restyles one that exists. Signals are connected in `make` alone, so a chip
    // updated in place does not gain a second handler with each rebuild.
    const auto add = [&](const QString& name, AppIcon icon, const ChipLook& look,
                         const std::function<void(Chip*)>& connectChip) {
        // The look is captured by value, as are the name and the connecting function in `make`:
        // both callables are stored in the list and run after the switch, when the locals and
        // temporaries they came from are gone.
        const auto show = [look](QWidget* widget) { showChipLook(static_cast<Chip*>(widget), look); };
        const auto make = [this, name, icon, show, connectChip] {
            auto* chip = new Chip(icon, QString(), m_chipRow);
            chip->setObjectName(name);
            show(chip);
            connectChip(chip);
            return static_cast<QWidget*>(chip);
        };
        chips.append({name, look.key(), make, show});
    };
    // Shared by the three date chips. Without a value the chip shows its caption and offers no
    // removal; the time appears only if there is a value and the caller asks for the clock.
    const auto dayLook = [&today](const std::optional<QDateTime>& value, const QString& unset, bool clock) {
        ChipLook look;
        look.text = value ? relativeDayLabel(value->date(), today) : unset;
        look.selected = value.has_value();
        look.time = value && clock ? std::optional<QTime>(value->time()) : std::nullopt;
        look.removable = value.has_value();
        return look;
    };
    for (const QuickAddAction action : shownActions()) {
        switch (action) {
        case QuickAddAction::DueDate: {
            // The clock is asked for only when showsClockTime accepts the date, so a due date
            // meant as a whole day can appear without a time.
            const auto due = m_state.effectiveDueDate();
            add(QStringLiteral("chipDueDate"), AppIcon::Calendar,
                dayLook(due, QStringLiteral("Срок"), due && showsClockTime(*due)), [this](Chip* chip) {
                    connect(chip, &Chip::clicked, this, [this, chip] { pickDueDate(chip); });
                    connect(chip, &Chip::removeRequested, this, [this] { chooseDueDate(std::nullopt); });
                });
            break;
        }
        case QuickAddAction::Deadline: {
            const auto deadline = m_state.effectiveDeadline();
            add(QStringLiteral("chipDeadline"), AppIcon::FlagCircle,
                dayLook(deadline, QStringLiteral("Дедлайн"), deadline && showsClockTime(*deadline)), [this](Chip* chip) {
                    connect(chip, &Chip::clicked, this, &QuickAddDialogContent::pickDeadline);
                    connect(chip, &Chip::removeRequested, this, [this] { chooseDeadline(std::nullopt); });
                });
            break;
        }
        case QuickAddAction::Priority: {
            const TaskPriority priority = m_state.effectivePriority();
            // P4 stands for no priority: the chip then shows its caption without a colour. No
            // removal is connected here, so going back to P4 is done through the menu.
            const bool set = priority != TaskPriority::P4;
            ChipLook look;
            look.text = set ? taskPriorityLabel(priority) : QStringLiteral("Приоритет");
            look.selected = set;
            look.iconColour = set ? std::optional<QColor>(priorityColour(priority)) : std::nullopt;
            add(QStringLiteral("chipPriority"), AppIcon::Flag, look, [this](Chip* chip) {
                connect(chip, &Chip::clicked, this, [this, chip] { pickPriority(chip); });
            });
            break;
        }
        case QuickAddAction::Reminder: {
            // A set reminder always shows its time, midnight included, unlike the two date chips.
            add(QStringLiteral("chipReminder"), AppIcon::Bell, dayLook(m_state.effectiveReminder(), QStringLiteral("Напоминание"), true),
                [this](Chip* chip) {
                    connect(chip, &Chip::clicked, this, &QuickAddDialogContent::pickReminder);
                    connect(chip, &Chip::removeRequested, this, [this] { chooseReminder(std::nullopt); });
                });
            break;
        }
        }
    }
    const auto& parse = m_state.lastParse();
    // The recurrence comes from the typed line alone, so this chip is for display and is changed
    // by editing the text. It is added after the loop, so it stands last and does not depend on
    // the chosen actions.
    if (parse && parse->recurrenceRule) {
        ChipLook look;
        look.text = quickAddRecurrenceLabel(*parse->recurrenceRule);
        look.selected = true;
        look.interactive = false;
        add(QStringLiteral("chipRecurrence"), AppIcon::Repeat, look, [](Chip*) {});
    }
    m_chipList->show(chips);
    // Taken afresh from the list after the update, so m_chips holds no pointer to a chip that is
    // no longer shown.
    m_chips.clear();
    for (QWidget* chip : m_chipList->widgets())
        m_chips << static_cast<Chip*>(chip);
    // An empty row is hidden so that its margins take up no space in the column.
    m_chipRow->setVisible(!m_chips.isEmpty());
}

void QuickAddDialogContent::updateProjectSelector()
{
    std::optional<QString> name;
    if (const auto& id = m_state.projectId()) {
        // The name in the live list comes first, so a renamed project shows its new name as soon
        // as the list changes.
        for (const ProjectEntry& project : projectsOf(m_projects)) {
            if (project.id == *id)
                name = project.name;
        }
    }
    // Covers a project that is not in the list, for example before it has loaded: the name kept in
    // m_state is used, and without that the inbox caption. The icon depends on the id alone.
    if (!name)
        name = m_state.projectName();
    m_projectLabel->setText(name.value_or(QStringLiteral("Входящие")));
    m_projectIcon->setIcon(m_state.projectId() ? AppIcon::Tag : AppIcon::Inbox);
}

void QuickAddDialogContent::setError(const QString& message)
{
    m_error->setMessage(message);
    m_error->setVisible(!message.isEmpty());
}

void QuickAddDialogContent::setSubmitting(bool submitting)
{
    // submit tests this flag, so a second request that arrives while one is running is ignored.
    m_submitting = submitting;
    for (QWidget* widget : std::initializer_list<QWidget*>{m_title, m_note, m_cancel, m_add})
        widget->setEnabled(!submitting);
}

void QuickAddDialogContent::submit()
{
    const QString text = m_title->text().trimmed();
    if (text.isEmpty() || m_submitting)
        return;
    setSubmitting(true);
    setError(QString());
    // Adding the task or closing the form may destroy this object, so `self` is tested before
    // members are touched again.
    QPointer<QuickAddDialogContent> self(this);
    try {
        // Parsed again rather than taken from the last edit: "через 2 часа" then counts from the
        // moment of submitting, and a line without a title raises the error that typing kept
        // quiet.
        const ParseResult parse = m_scope.read(quickAddParserProvider)->parse(text, QDateTime::currentDateTime());
        // The length is checked on the title left after parsing, not on the whole typed line, and
        // before the task is added.
        checkTaskTitleLength(parse.title);
        m_scope.read(taskControllerProvider)->addTask(m_state.draft(parse, m_note->toPlainText()));
        // On success the fields stay disabled while the form closes, so it cannot be submitted
        // twice. Without a close callback control falls through and they are enabled again.
        if (self && m_onClose) {
            m_onClose();
            return;
        }
    } catch (const UserFacingError& error) {
        if (self)
            setError(error.message());
    } catch (const std::exception& error) {
        qWarning() << "quick add failed:" << error.what();
        if (self)
            setError(kAddFailed);
    }
    // Reached after either kind of failure; the typed text is still in place for another try.
    if (self)
        setSubmitting(false);
}

void QuickAddDialogContent::chooseDueDate(const std::optional<QDateTime>& due)
{
    // The state changes first because rebuildChips reads its effective values. The other choosers
    // keep the same order.
    m_state.chooseDueDate(due);
    rebuildChips();
}

void QuickAddDialogContent::chooseDeadline(const std::optional<QDateTime>& deadline)
{
    m_state.chooseDeadline(deadline);
    rebuildChips();
}

void QuickAddDialogContent::choosePriority(TaskPriority priority)
{
    m_state.choosePriority(priority);
    rebuildChips();
}

void QuickAddDialogContent::chooseReminder(const std::optional<QDateTime>& reminder)
{
    m_state.chooseReminder(reminder);
    rebuildChips();
}

void QuickAddDialogContent::chooseProject(const std::optional<QString>& projectId)
{
    // The name is stored next to the id so the button has something to show if the project later
    // leaves the list. An id that is not found is passed on without a name, and no id means the
    // inbox.
    std::optional<QString> name;
    if (projectId) {
        for (const ProjectEntry& project : projectsOf(m_projects)) {
            if (project.id == *projectId)
                name = project.name;
        }
    }
    m_state.chooseProject(projectId, name);
    updateProjectSelector();
}

void QuickAddDialogContent::pickDueDate(Chip* chip)
{
    // Worked out once, so the labels and the stored date agree even if midnight passes while the
    // menu is open.
    const QuickAddDueMenuDays days = quickAddDueMenuDays(QDate::currentDate());
    const QLocale russian(QLocale::Russian, QLocale::Russia);
    QMenu menu;
    styleEditorMenu(menu);
    const auto row = [&](AppIcon icon, const QColor& colour, const QString& label, const QString& trailing) {
        // Qt menus draw the text after a tab in the right-hand column normally used for shortcuts.
        return menu.addAction(appQIcon(icon, colour, 18), trailing.isEmpty() ? label : label + QLatin1Char('\t') + trailing);
    };
    QAction* today = row(AppIcon::Calendar, AppColors::success(), russian.toString(days.today, QStringLiteral("d MMM")), QStringLiteral("Сегодня"));
    QAction* tomorrow = row(AppIcon::Sun, AppColors::warning(), QStringLiteral("Завтра"), russian.toString(days.tomorrow, QStringLiteral("ddd")));
    QAction* weekend = row(AppIcon::Weekend, AppColors::info(), QStringLiteral("На выходных"), russian.toString(days.weekend, QStringLiteral("ddd")));
    QAction* nextWeek = row(AppIcon::NextWeek, QColor(0xA9, 0x78, 0xFF), QStringLiteral("След. неделя"),
                            russian.toString(days.nextWeek, QStringLiteral("ddd d MMM")));
    menu.addSeparator();
    QAction* none = row(AppIcon::Block, AppColors::textMuted(), QStringLiteral("Без срока"), QString());
    QAction* custom = row(AppIcon::Calendar, AppColors::textSecondary(), QStringLiteral("Выбрать дату"), QString());
    menu.setMinimumWidth(230);
    // Opens at the lower left corner of the chip. A dismissed menu gives null, which matches none
    // of the rows below and leaves the date alone, whereas "Без срока" is a real choice that
    // clears it.
    QAction* chosen = execPopupMenu(menu, this, chip->mapToGlobal(QPoint(0, chip->height())));
    // The quick rows name whole days, so each is stored as the start of its day.
    const auto midnight = [](const QDate& day) { return std::optional<QDateTime>(quickAddDayStart(day)); };
    if (chosen == today)
        chooseDueDate(midnight(days.today));
    else if (chosen == tomorrow)
        chooseDueDate(midnight(days.tomorrow));
    else if (chosen == weekend)
        chooseDueDate(midnight(days.weekend));
    else if (chosen == nextWeek)
        chooseDueDate(midnight(days.nextWeek));
    else if (chosen == none)
        chooseDueDate(std::nullopt);
    else if (chosen == custom)
        showRescheduleSheet(this, m_scope, {m_state.effectiveDueDate(), true, QStringLiteral("Срок")},
                            [this](std::optional<RescheduleResult> result) {
                                // Without a result from the sheet the due date stays as it was.
                                if (result)
                                    chooseDueDate(result->date);
                            });
}

void QuickAddDialogContent::pickDeadline()
{
    // There is no menu of quick days here; the sheet opens directly on the deadline now in effect,
    // whether it was typed or picked.
    showRescheduleSheet(this, m_scope,
                        {m_state.effectiveDeadline(), true, QStringLiteral("Дедлайн")},
                        [this](std::optional<RescheduleResult> result) {
                            if (result)
                                chooseDeadline(result->date);
                        });
}

void QuickAddDialogContent::pickPriority(Chip* chip)
{
    QMenu menu;
    styleEditorMenu(menu);
    // Pairs each row with its priority so the chosen action can be mapped back after the menu
    // closes.
    QList<std::pair<QAction*, TaskPriority>> items;
    for (const TaskPriority priority : {TaskPriority::P1, TaskPriority::P2, TaskPriority::P3, TaskPriority::P4})
        items.append({menu.addAction(dotIcon(priorityColour(priority)), taskPriorityLabel(priority)), priority});
    QAction* chosen = execPopupMenu(menu, this, chip->mapToGlobal(QPoint(0, chip->height())));
    // A dismissed menu gives null, which equals no stored action, so the priority is kept.
    for (const auto& [action, priority] : items) {
        if (action == chosen)
            choosePriority(priority);
    }
}

void QuickAddDialogContent::pickReminder()
{
    showReminderPicker(this, this, reminderDefaultTimeOfDay(defaultReminderMinutes(m_scope)), [this](const QDateTime& at) {
        // The reminder is stored before permission to notify is requested, so a refusal or failure
        // there does not lose it.
        chooseReminder(at);
        tryBestEffortSync([this] { m_scope.read(notificationServiceProvider)->ensurePermissions(); });
    });
}

void QuickAddDialogContent::pickProject()
{
    QMenu menu;
    styleEditorMenu(menu);
    QAction* inbox = menu.addAction(appQIcon(AppIcon::Inbox, AppColors::textSecondary(), 17), QStringLiteral("Входящие"));
    // Rows and ids are built from this one copy, so a project list that changes while the menu is
    // open cannot tie a row to another project.
    const QList<ProjectEntry> projects = projectsOf(m_projects);
    if (!projects.isEmpty())
        menu.addSeparator();
    QList<std::pair<QAction*, QString>> items;
    for (const ProjectEntry& project : projects)
        items.append({menu.addAction(appQIcon(AppIcon::Tag, projectColour(project), 17), project.name), project.id});
    QAction* chosen = execPopupMenu(menu, this, m_projectButton->mapToGlobal(QPoint(0, m_projectButton->height())));
    if (!chosen)
        return;
    if (chosen == inbox) {
        // The inbox is expressed as having no project id.
        chooseProject(std::nullopt);
        return;
    }
    for (const auto& [action, id] : items) {
        if (action == chosen)
            chooseProject(id);
    }
}

QuickAddDialogContent* openQuickAddForm(QWidget* window)
{
    for (const ModalLayer* layer : window->findChildren<ModalLayer*>()) {
        // A layer that is closing may still hold its form for a while. Returning that one would
        // send the focus to a form about to vanish, and no new form would open.
        if (layer->isClosing())
            continue;
        if (auto* form = layer->findChild<QuickAddDialogContent*>())
            return form;
    }
    return nullptr;
}

ModalRoute* showQuickAddDialog(QWidget* context, ProviderScope& scope, QuickAddInitialValues initial)
{
    QWidget* window = context->window();
    // Asked for again (the hot key, the tray, a link) while a form is open: that
    // form gets the keyboard instead of a second one stacking over it.
    if (QuickAddDialogContent* open = openQuickAddForm(window)) {
        // The null result tells the caller that no new route was made. The initial values of this
        // request are not applied to the open form.
        open->titleField()->setFocus(Qt::ActiveWindowFocusReason);
        return nullptr;
    }
    // Replaces whatever default priority the caller put into the initial values.
    initial.defaultPriority = defaultTaskPriority(scope);
    // `initial` is copied into the builder, but the scope and the route are held by reference, so
    // both must outlive the form. The window is passed as parent because the constructor reads its
    // width to choose the button layout.
    const auto build = [&scope, initial, window](ModalRoute& route) -> QWidget* {
        return new QuickAddDialogContent(scope, initial, [&route] { route.close(true); }, window);
    };
    // The limit is lower than the 900 that the constructor tests: a window 800 wide gets a dialog
    // with the narrow button layout, and one below 700 gets a sheet.
    if (window->width() >= 700)
        return showModalDialog(context, build, 620);
    AppSheetOptions options;
    options.isScrollControlled = true;
    return showAppSheet(context, build, options);
}

} // namespace korvane
