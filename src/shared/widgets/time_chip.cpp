/*
 * Shows an optional time as a button with a clear button beside it. m_time is the one state behind
 * the display, and setTime() and setPrefix() finish in refresh(), which derives the text and the
 * cross from it. timeChosen comes from the two user paths, the cross and the picker's result,
 * after the new value is stored, so a listener can read time() at once.
 */
#include "shared/widgets/time_chip.h"

#include "shared/theme/app_colors.h"
#include "shared/widgets/app_button.h"
#include "shared/widgets/modal_route.h"
#include "shared/widgets/time_picker_dialog.h"

#include <QHBoxLayout>
#include <QToolButton>

namespace korvane {

TimeChip::TimeChip(const QString& prompt, const QString& clearLabel, QWidget* parent)
    : QWidget(parent)
    , m_prompt(prompt)
    , m_start([] { return QTime(9, 0); })
    , m_button(new AppButton(prompt, AppButtonVariant::Secondary, this))
    , m_clear(new QToolButton(this))
{
    setObjectName(QStringLiteral("timeChip"));
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(4);
    m_button->setObjectName(QStringLiteral("timeChipButton"));
    m_button->setCompact(true);
    m_button->setAppIcon(AppIcon::Clock);
    m_clear->setObjectName(QStringLiteral("timeChipClear"));
    m_clear->setIcon(appQIcon(AppIcon::Close, AppColors::textMuted(), 14));
    m_clear->setToolTip(clearLabel);
    m_clear->setAccessibleName(clearLabel);
    m_clear->setAutoRaise(true);
    m_clear->setCursor(Qt::PointingHandCursor);
    row->addWidget(m_button, 1);
    row->addWidget(m_clear);
    connect(m_button, &QAbstractButton::clicked, this, &TimeChip::openPicker);
    connect(m_clear, &QToolButton::clicked, this, [this] {
        setTime(std::nullopt);
        Q_EMIT timeChosen();
    });
    refresh();
}

void TimeChip::setTime(const std::optional<QTime>& time)
{
    // Seconds are dropped, so 14:30:45 is kept as 14:30:00, matching what is displayed.
    m_time = time ? std::optional<QTime>(QTime(time->hour(), time->minute())) : std::nullopt;
    refresh();
}

void TimeChip::setPrefix(const QString& prefix)
{
    m_prefix = prefix;
    refresh();
}

void TimeChip::openPicker()
{
    // The argument of value_or is evaluated even when a time is set, so m_start has to be callable
    // in both cases.
    ModalRoute* route = showTimePickerDialog(this, m_time.value_or(m_start()), m_pickerTitle);
    if (!route)
        return;
    // The result belongs to this control; gone with it, the pick is dropped.
    route->onFinished(this, [this](const QVariant& result) {
        // An empty result, or one that holds no valid time, changes nothing and reports nothing.
        if (!result.canConvert<QTime>() || !result.toTime().isValid())
            return;
        setTime(result.toTime());
        Q_EMIT timeChosen();
    });
}

void TimeChip::refresh()
{
    m_button->setText(m_time ? m_prefix + m_time->toString(QStringLiteral("HH:mm")) : m_prompt);
    m_button->updateGeometry();
    m_clear->setVisible(m_time.has_value());
}

} // namespace korvane
