/*
 * Warns that an edit of the task was not applied because someone else changed the same fields, and
 * lets the user choose which version to keep. The live conflict drives everything: refresh()
 * stores it and switches between a block listing the fields and one showing the raw edit when no
 * fields can be read from it. The buttons act on the stored conflict through the conflict
 * controller and don't hide the banner themselves; it goes once the live value no longer holds a
 * conflict.
 */
#include "features/tasks/presentation/task_conflict_banner.h"

#include "features/tasks/application/task_conflict_controller.h"
#include "features/tasks/application/task_detail_providers.h"
#include "features/tasks/domain/task_field_conflict.h"
#include "shared/widgets/app_icon_view.h"
#include "shared/theme/app_colors.h"
#include "shared/theme/app_text_styles.h"
#include "shared/widgets/app_button.h"
#include "shared/widgets/app_label.h"
#include "shared/widgets/keyed_widgets.h"
#include "shared/widgets/app_snack.h"
#include "shared/widgets/wrap_layout.h"
#include "shared/widgets/user_write.h"

#include <QApplication>
#include <QClipboard>
#include <QDebug>
#include <QHBoxLayout>
#include <QJsonValue>
#include <QPainter>
#include <QPointer>
#include <QVBoxLayout>

namespace korvane {

namespace {

// Keeps a value that is not set apart from an empty one: null gives "не задано", an empty string
// "пусто". Arrays and objects match none of the branches and also come out as "пусто".
QString rendered(const QJsonValue& value)
{
    if (value.isNull() || value.isUndefined())
        return QStringLiteral("не задано");
    QString text;
    if (value.isString())
        text = value.toString();
    else if (value.isDouble())
        text = QString::number(value.toDouble(), 'g', 15);
    else if (value.isBool())
        text = value.toBool() ? QStringLiteral("true") : QStringLiteral("false");
    return text.isEmpty() ? QStringLiteral("пусто") : text;
}

AppLabel* wrapped(const QString& text, const AppTextStyle& style, QWidget* parent)
{
    auto* label = new AppLabel(text, style, parent);
    label->setWordWrap(true);
    return label;
}

} // namespace

// Both blocks are built before the live value is connected, because refresh() writes to their
// labels and switches between them. The scope is kept by reference and must outlive the banner.
TaskConflictBanner::TaskConflictBanner(ProviderScope& scope, const QString& taskId, QWidget* parent)
    : QWidget(parent)
    , m_scope(scope)
    , m_taskId(taskId)
{
    setObjectName(QStringLiteral("taskConflictBanner"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(12, 12, 12, 12);
    column->setSpacing(0);
    auto* head = new QHBoxLayout;
    head->setSpacing(8);
    head->addWidget(new AppIconView(AppIcon::Merge, 18, AppColorToken::Danger, this));
    head->addWidget(new AppLabel(QStringLiteral("Задачу изменили параллельно"), AppTextStyles::body(), this), 1);
    column->addLayout(head);
    column->addSpacing(6);
    m_unreadable = buildUnreadable();
    column->addWidget(m_unreadable);
    m_readable = buildReadable();
    column->addWidget(m_readable);
    hide(); // until a conflict arrives
    const auto live = taskConflictProvider.watch(scope, taskId);
    // Holds the live value for the banner's lifetime. The type is lost here, so the cast in
    // refresh() must match what is watched.
    m_source = live;
    connect(live.get(), &LiveValueBase::changed, this, &TaskConflictBanner::refresh);
    // Picks up a conflict that is already loaded. Without one, refresh() sees no difference from
    // the empty m_conflict and returns early, so the hide() above is what keeps the banner out of
    // sight.
    refresh();
}

TaskConflictBanner::~TaskConflictBanner() = default;

// The buttons come in without a parent; adding them to the layout of this row makes the row their
// owner.
QWidget* TaskConflictBanner::actionRow(QWidget* parent, const QList<QWidget*>& buttons)
{
    auto* actions = new QWidget(parent);
    auto* wrap = new WrapLayout(actions, 8);
    wrap->setContentsMargins(0, 0, 0, 0);
    for (QWidget* button : buttons)
        wrap->addWidget(button);
    return actions;
}

namespace {

// Returned without a parent, so the caller must pass it to actionRow() for it to be owned and
// shown.
AppButton* conflictButton(const QString& text, AppButtonVariant variant, const char* name)
{
    auto* button = new AppButton(text, variant);
    button->setCompact(true);
    button->setObjectName(QLatin1String(name));
    return button;
}

// One field not applied: its name, the user's value and the current one.
QWidget* fieldBlock(const TaskFieldConflict& field)
{
    const AppTextStyle muted = AppTextStyles::bodySmall().withColor(AppColorToken::TextMuted);
    // Has no parent yet: the block is made on request for KeyedWidgets, which manages the layout
    // it goes into.
    auto* block = new QWidget;
    auto* column = new QVBoxLayout(block);
    column->setContentsMargins(0, 6, 0, 0);
    column->setSpacing(0);
    column->addWidget(new AppLabel(conflictFieldLabel(field.field), AppTextStyles::micro().withColor(AppColorToken::TextMuted), block));
    auto* mine = new AppLabel(QStringLiteral("ваше: ") + rendered(field.next), AppTextStyles::bodySmall(), block);
    mine->setWordWrap(true);
    // Caps the value at two lines, so a long description can't stretch the banner: a line spacing
    // of 16 gives 16 * 2 + 2 = 34 pixels. The rest is cut off from view only; copyMine() still
    // copies the whole text.
    mine->setMaximumHeight(mine->fontMetrics().lineSpacing() * 2 + 2);
    column->addWidget(mine);
    auto* theirs = new AppLabel(QStringLiteral("сейчас: ") + rendered(field.server), muted, block);
    theirs->setWordWrap(true);
    theirs->setMaximumHeight(theirs->fontMetrics().lineSpacing() * 2 + 2);
    column->addWidget(theirs);
    return block;
}

} // namespace

QWidget* TaskConflictBanner::buildUnreadable()
{
    // Unreadable: say so and show what arrived, so the user can still act on it.
    auto* block = new QWidget(this);
    auto* column = new QVBoxLayout(block);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    const AppTextStyle muted = AppTextStyles::bodySmall().withColor(AppColorToken::TextMuted);
    column->addWidget(wrapped(QStringLiteral("Не удалось прочитать, какие поля не применены. Ваша правка:"), muted, block));
    column->addSpacing(4);
    // Created empty; refresh() fills it when a conflict can't be split into fields.
    m_raw = wrapped(QString(), AppTextStyles::bodySmall(), block);
    m_raw->setObjectName(QStringLiteral("conflictRaw"));
    // This block has no copy button, so selecting the text is how the user gets the edit out of
    // it.
    m_raw->setTextInteractionFlags(Qt::TextSelectableByMouse);
    column->addWidget(m_raw);
    column->addSpacing(8);
    AppButton* dismiss = conflictButton(QStringLiteral("Скрыть"), AppButtonVariant::Secondary, "conflictDismiss");
    connect(dismiss, &AppButton::clicked, this, &TaskConflictBanner::dismiss);
    column->addWidget(actionRow(block, {dismiss}));
    return block;
}

QWidget* TaskConflictBanner::buildReadable()
{
    auto* block = new QWidget(this);
    auto* column = new QVBoxLayout(block);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    m_text = wrapped(QString(), AppTextStyles::bodySmall().withColor(AppColorToken::TextMuted), block);
    m_text->setObjectName(QStringLiteral("conflictText"));
    column->addWidget(m_text);
    column->addSpacing(8);
    auto* fields = new QVBoxLayout;
    fields->setContentsMargins(0, 0, 0, 0);
    fields->setSpacing(0);
    column->addLayout(fields);
    // Manages the field blocks in this layout. It stays empty until refresh() passes it the fields
    // of a conflict.
    m_fields = std::make_unique<KeyedWidgets>(fields);
    column->addSpacing(8);
    AppButton* mine = conflictButton(QStringLiteral("Оставить мою"), AppButtonVariant::Primary, "conflictKeepMine");
    AppButton* theirs = conflictButton(QStringLiteral("Оставить чужую"), AppButtonVariant::Ghost, "conflictKeepTheirs");
    AppButton* copy = conflictButton(QStringLiteral("Скопировать мой"), AppButtonVariant::Ghost, "conflictCopyMine");
    connect(mine, &AppButton::clicked, this, &TaskConflictBanner::keepMine);
    connect(theirs, &AppButton::clicked, this, &TaskConflictBanner::keepTheirs);
    connect(copy, &AppButton::clicked, this, &TaskConflictBanner::copyMine);
    column->addWidget(actionRow(block, {mine, theirs, copy}));
    return block;
}

// Brings the banner in line with the live conflict. A value without data is treated like no
// conflict and hides the banner.
void TaskConflictBanner::refresh()
{
    auto* live = static_cast<LiveValue<std::optional<TaskEditConflictEntry>>*>(m_source.get());
    const std::optional<TaskEditConflictEntry> conflict = live->value().hasData() ? live->value().value() : std::nullopt;
    // An unchanged conflict leaves the widgets alone, so a text selection in the raw block
    // survives repeated notifications.
    if (conflict == m_conflict)
        return;
    m_conflict = conflict;
    setVisible(m_conflict.has_value());
    if (!m_conflict)
        return;
    // An empty result means that no field could be read from the patch, and this alone decides
    // which of the two blocks is shown.
    const QList<TaskFieldConflict> fields = parseConflictFields(m_conflict->attemptedPatch);
    m_unreadable->setVisible(fields.isEmpty());
    m_readable->setVisible(!fields.isEmpty());
    if (fields.isEmpty()) {
        // Only the first 400 characters are shown; the stored patch itself is not shortened.
        m_raw->setText(m_conflict->attemptedPatch.left(400));
        return;
    }
    QStringList labels;
    QList<KeyedWidget> entries;
    for (const TaskFieldConflict& field : fields) {
        labels << conflictFieldLabel(field.field);
        // Keyed by the field name, with both shown values as the look. If only the current value
        // of one field changes, just that field's block differs and the others can stay. The
        // builder copies the field, because the loop variable ends with each pass.
        entries.append({field.field, QVariantList{rendered(field.next), rendered(field.server)},
                        [field] { return fieldBlock(field); }});
    }
    m_text->setText(QStringLiteral("Ваша правка (") + labels.join(QStringLiteral(", "))
                    + QStringLiteral(") не применена - это поле успел изменить кто-то ещё. Ваш текст сохранён, выберите, что оставить."));
    m_fields->show(entries);
}

// Asks the controller to keep the user's values. The write can change the live conflict and lead
// to the banner being closed, so the window is fetched beforehand and the banner is checked before
// the message is shown.
void TaskConflictBanner::keepMine()
{
    if (!m_conflict)
        return;
    QPointer<TaskConflictBanner> self(this);
    QWidget* host = window();
    const bool kept = runUserWrite(host, [&] { m_scope.read(taskConflictControllerProvider)->keepMine(*m_conflict); });
    if (kept && self)
        AppSnack::show(host, QStringLiteral("Ваша версия сохранена"));
}

void TaskConflictBanner::keepTheirs()
{
    if (!m_conflict)
        return;
    QPointer<TaskConflictBanner> self(this);
    QWidget* host = window();
    // The field names are collected before the write, as refresh() may empty m_conflict once the
    // conflict is settled.
    QStringList columns;
    for (const TaskFieldConflict& field : parseConflictFields(m_conflict->attemptedPatch))
        columns << field.field;
    const bool kept = runUserWrite(host, [&] { m_scope.read(taskConflictControllerProvider)->keepServer(*m_conflict); });
    if (!kept || !self)
        return;
    // Tells listeners which fields now stand at their stored values. A listener may close the
    // banner in response, hence the second check of self before the message.
    Q_EMIT storedValuesKept(columns);
    if (self)
        AppSnack::show(host, QStringLiteral("Оставлена версия из проекта"));
}

// Puts the user's values on the clipboard, one line of label and value per field. The conflict
// stays open, so a version can still be chosen afterwards.
void TaskConflictBanner::copyMine()
{
    if (!m_conflict)
        return;
    QStringList lines;
    for (const TaskFieldConflict& field : parseConflictFields(m_conflict->attemptedPatch)) {
        const bool none = field.next.isNull() || field.next.isUndefined();
        lines << conflictFieldLabel(field.field) + QStringLiteral(": ") + (none ? QStringLiteral("не задано") : rendered(field.next));
    }
    QGuiApplication::clipboard()->setText(lines.join(QLatin1Char('\n')));
    AppSnack::show(window(), QStringLiteral("Ваш вариант скопирован"));
}

// Used by the unreadable block, where there are no fields to choose between. It shows no message
// of its own; the banner leaves when the live conflict does.
void TaskConflictBanner::dismiss()
{
    if (!m_conflict)
        return;
    runUserWrite(window(), [&] { m_scope.read(taskConflictControllerProvider)->dismiss(*m_conflict); });
}

void TaskConflictBanner::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QColor border = AppColors::danger();
    border.setAlphaF(0.45);
    painter.setPen(QPen(border, 1));
    painter.setBrush(AppColors::bgElevated());
    // The half-pixel inset keeps the one-pixel border fully inside the widget. At a width of 200
    // the outline runs from 0.5 to 199.5 and its stroke covers exactly 0 to 200; without the
    // inset, half of it would be clipped.
    painter.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 12, 12);
}

} // namespace korvane
