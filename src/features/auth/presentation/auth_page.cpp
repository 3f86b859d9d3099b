/*
 * Provides the common frame of the account screens: helpers that create a styled part and append
 * it to the column, top to bottom in call order. Message lines start hidden and are then driven by
 * showMessage. The page also paints its own background and gives the keyboard to one chosen field
 * when it first appears.
 */
#include "features/auth/presentation/auth_page.h"

#include "shared/widgets/text_link_button.h"
#include "shared/theme/app_text_styles.h"
#include "shared/widgets/app_label.h"

#include <QPainter>
#include <QVBoxLayout>

namespace korvane {

AuthPage::AuthPage(QWidget* parent)
    : ColumnPage(kColumnWidth, true, parent)
{
}

void AuthPage::addSpacing(int height)
{
    column()->addSpacing(height);
}

void AuthPage::addWidget(QWidget* widget)
{
    column()->addWidget(widget);
}

AppLabel* AuthPage::addTitle(const QString& text, bool display)
{
    auto* title = new AppLabel(text, display ? AppTextStyles::display() : AppTextStyles::pageTitle(), this);
    title->setObjectName(QStringLiteral("title"));
    title->setWordWrap(true);
    addWidget(title);
    return title;
}

AppLabel* AuthPage::addText(const QString& text)
{
    auto* label = new AppLabel(text, AppTextStyles::body(), this);
    label->setWordWrap(true);
    addWidget(label);
    return label;
}

AppLabel* AuthPage::addMessage(const QString& objectName, AppColorToken tone)
{
    auto* label = new AppLabel(QString(), AppTextStyles::bodySmall().withColor(tone), this);
    label->setObjectName(objectName);
    label->setWordWrap(true);
    label->setContentsMargins(0, 8, 0, 0);
    // A hidden label takes no room in the column, so the page has no gap until there is a message.
    label->hide();
    addWidget(label);
    return label;
}

QPushButton* AuthPage::addLink(const QString& text, AppColorToken tone, const QString& objectName)
{
    auto* link = new TextLinkButton(text, tone, this);
    link->setObjectName(objectName);
    addWidget(link);
    return link;
}

void AuthPage::showMessage(AppLabel* label, const QString& text)
{
    label->setText(text);
    label->setVisible(!text.isEmpty());
}

void AuthPage::showEvent(QShowEvent* event)
{
    ColumnPage::showEvent(event);
    // Show events come again whenever the page is hidden and shown, so focus is given once and
    // later shows leave it where the user put it. While no field is set the flag stays false, and
    // one set later gets its turn at the next show.
    if (m_focusGiven || !m_initialFocus)
        return;
    m_focusGiven = true;
    m_initialFocus->setFocus(Qt::OtherFocusReason);
}

void AuthPage::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.fillRect(rect(), AppColors::bg());
}

} // namespace korvane
