#include "features/tasks/presentation/task_conflict_banner.h"

#include "features/tasks/application/task_conflict_controller.h"
#include "features/tasks/application/task_detail_providers.h"
#include "features/tasks/domain/task_field_conflict.h"
#include "shared/widgets/app_icon_view.h"
#include "shared/theme/app_colors.h"
#include "shared/theme/app_text_styles.h"
#include "shared/widgets/app_button.h"
#include "shared/widgets/app_label.h"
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

TaskConflictBanner::TaskConflictBanner(ProviderScope& scope, const QString& taskId, QWidget* parent)
    : QWidget(parent)
    , m_scope(scope)
    , m_taskId(taskId)
{
    setObjectName(QStringLiteral("taskConflictBanner"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(12, 12, 12, 12);
    hide(); // until a conflict arrives
    const auto live = taskConflictProvider.watch(scope, taskId);
    m_source = live;
    connect(live.get(), &LiveValueBase::changed, this, &TaskConflictBanner::rebuild);
    rebuild();
}

void TaskConflictBanner::clearContent()
{
    delete m_content;
    m_content = nullptr;
}

void TaskConflictBanner::rebuild()
{
    auto* live = static_cast<LiveValue<std::optional<TaskEditConflictEntry>>*>(m_source.get());
    const std::optional<TaskEditConflictEntry> conflict = live->value().hasData() ? live->value().value() : std::nullopt;
    if (conflict == m_conflict && (m_content || !conflict))
        return;
    m_conflict = conflict;
    clearContent();
    setVisible(m_conflict.has_value());
    if (!m_conflict)
        return;
    m_content = new QWidget(this);
    layout()->addWidget(m_content);
    auto* column = new QVBoxLayout(m_content);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    auto* head = new QHBoxLayout;
    head->setSpacing(8);
    head->addWidget(new AppIconView(AppIcon::Merge, 18, AppColorToken::Danger, m_content));
    head->addWidget(new AppLabel(QStringLiteral("Задачу изменили параллельно"), AppTextStyles::body(), m_content), 1);
    column->addLayout(head);
    column->addSpacing(6);
    const QList<TaskFieldConflict> fields = parseConflictFields(m_conflict->attemptedPatch);
    auto* actions = new QWidget(m_content);
    auto* buttons = new WrapLayout(actions, 8);
    buttons->setContentsMargins(0, 0, 0, 0);
    const auto button = [&](const QString& text, AppButtonVariant variant, const char* name, void (TaskConflictBanner::*slot)()) {
        auto* b = new AppButton(text, variant, actions);
        b->setCompact(true);
        b->setObjectName(QLatin1String(name));
        buttons->addWidget(b);
        connect(b, &AppButton::clicked, this, slot);
    };
    const AppTextStyle muted = AppTextStyles::bodySmall().withColor(AppColorToken::TextMuted);
    if (fields.isEmpty()) {
        // Unreadable: say so and show what arrived, so the user can still act on it.
        column->addWidget(wrapped(QStringLiteral("Не удалось прочитать, какие поля не применены. Ваша правка:"), muted, m_content));
        column->addSpacing(4);
        auto* raw = wrapped(m_conflict->attemptedPatch.left(400), AppTextStyles::bodySmall(), m_content);
        raw->setObjectName(QStringLiteral("conflictRaw"));
        raw->setTextInteractionFlags(Qt::TextSelectableByMouse);
        column->addWidget(raw);
        column->addSpacing(8);
        button(QStringLiteral("Скрыть"), AppButtonVariant::Secondary, "conflictDismiss", &TaskConflictBanner::dismiss);
        column->addWidget(actions);
        return;
    }
    QStringList labels;
    for (const TaskFieldConflict& field : fields)
        labels << conflictFieldLabel(field.field);
    auto* text = wrapped(QStringLiteral("Ваша правка (") + labels.join(QStringLiteral(", "))
                             + QStringLiteral(") не применена - это поле успел изменить кто-то ещё. Ваш текст сохранён, выберите, что оставить."),
                         muted, m_content);
    text->setObjectName(QStringLiteral("conflictText"));
    column->addWidget(text);
    column->addSpacing(8);
    for (const TaskFieldConflict& field : fields) {
        column->addSpacing(6);
        column->addWidget(new AppLabel(conflictFieldLabel(field.field), AppTextStyles::micro().withColor(AppColorToken::TextMuted), m_content));
        auto* mine = new AppLabel(QStringLiteral("ваше: ") + rendered(field.next), AppTextStyles::bodySmall(), m_content);
        mine->setWordWrap(true);
        mine->setMaximumHeight(mine->fontMetrics().lineSpacing() * 2 + 2);
        column->addWidget(mine);
        auto* theirs = new AppLabel(QStringLiteral("сейчас: ") + rendered(field.server), muted, m_content);
        theirs->setWordWrap(true);
        theirs->setMaximumHeight(theirs->fontMetrics().lineSpacing() * 2 + 2);
        column->addWidget(theirs);
    }
    column->addSpacing(8);
    button(QStringLiteral("Оставить мою"), AppButtonVariant::Primary, "conflictKeepMine", &TaskConflictBanner::keepMine);
    button(QStringLiteral("Оставить чужую"), AppButtonVariant::Ghost, "conflictKeepTheirs", &TaskConflictBanner::keepTheirs);
    button(QStringLiteral("Скопировать мой"), AppButtonVariant::Ghost, "conflictCopyMine", &TaskConflictBanner::copyMine);
    column->addWidget(actions);
}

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
    const bool kept = runUserWrite(host, [&] { m_scope.read(taskConflictControllerProvider)->keepServer(*m_conflict); });
    if (kept && self)
        AppSnack::show(host, QStringLiteral("Оставлена версия из проекта"));
}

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
    painter.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 12, 12);
}

} // namespace korvane
