/*
 * Shows a centred notice for a day without entries, in one of two forms. setAction() is the switch
 * between them: it stores the callback, picks the text and shows or hides the button. The icon is
 * no widget: the layout leaves a gap for it, and paintEvent() draws it just above wherever the
 * label stands.
 */
#include "features/tasks/presentation/calendar_empty_day.h"

#include "features/tasks/presentation/calendar_create_button.h"
#include "shared/theme/app_colors.h"
#include "shared/theme/app_text_styles.h"

#include <QLabel>
#include <QPainter>
#include <QVBoxLayout>

namespace korvane {

namespace {

constexpr int kIconSize = 36;

} // namespace

CalendarEmptyDay::CalendarEmptyDay(QWidget* parent)
    : QWidget(parent)
    , m_text(new QLabel(this))
    , m_button(new CalendarCreateButton(TaskGlyph::Add, 16, QStringLiteral("Добавить мероприятие"), AppColors::accent(), this))
{
    setObjectName(QStringLiteral("calendarEmptyDay"));
    setMinimumHeight(160);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addStretch(1);
    // 36 + 8 = 44 px. paintEvent() measures the same icon size and gap back from the label's top,
    // so both places must agree.
    layout->addSpacing(kIconSize + 8); // the icon is painted here
    m_text->setAlignment(Qt::AlignCenter);
    m_text->setWordWrap(true);
    m_text->setFont(AppTextStyles::body().font);
    m_text->setStyleSheet(QStringLiteral("color: %1;").arg(AppColors::textMuted().name()));
    layout->addWidget(m_text);
    layout->addSpacing(8);
    m_button->setObjectName(QStringLiteral("calendarEmptyDayAdd"));
    layout->addWidget(m_button, 0, Qt::AlignHCenter);
    layout->addStretch(1);
    // The callback is looked up at each click, so setAction() can replace it without a new
    // connection.
    connect(m_button, &QAbstractButton::clicked, this, [this] {
        if (m_action)
            m_action();
    });
    // Starts in the form without a button; this also gives the label its first text.
    setAction({});
}

void CalendarEmptyDay::setAction(std::function<void()> action)
{
    m_action = std::move(action);
    const bool offers = bool(m_action);
    m_text->setText(offers ? QStringLiteral("На этот день мероприятий нет") : QStringLiteral("На этот день задач нет"));
    m_button->setVisible(offers);
    update();
}

QString CalendarEmptyDay::text() const
{
    return m_text->text();
}

void CalendarEmptyDay::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // Centred above the text, whatever the button's presence does to the column.
    const QRectF icon(width() / 2.0 - kIconSize / 2.0, m_text->geometry().top() - 8 - kIconSize, kIconSize, kIconSize);
    paintTaskGlyph(painter, TaskGlyph::Event, icon, AppColors::textMuted());
}

} // namespace korvane
