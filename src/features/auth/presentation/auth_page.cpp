#include "features/auth/presentation/auth_page.h"

#include "features/auth/presentation/text_link_button.h"
#include "shared/theme/app_text_styles.h"
#include "shared/widgets/app_label.h"

#include <QPainter>
#include <QScrollArea>
#include <QVBoxLayout>

namespace korvane {

AuthPage::AuthPage(QWidget* parent)
    : QWidget(parent)
{
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    auto* scroll = new QScrollArea(this);
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    outer->addWidget(scroll);

    auto* canvas = new QWidget;
    canvas->setAutoFillBackground(false);
    auto* centring = new QVBoxLayout(canvas);
    centring->setContentsMargins(24, 24, 24, 24);
    // Scroll rather than squeeze the fields when the window is short.
    centring->setSizeConstraint(QLayout::SetMinimumSize);
    centring->addStretch(1);
    auto* content = new QWidget(canvas);
    m_content = content;
    // Wrapped texts need their height for the column's real width.
    QSizePolicy policy(QSizePolicy::Fixed, QSizePolicy::Preferred);
    policy.setHeightForWidth(true);
    content->setSizePolicy(policy);
    content->setFixedWidth(kColumnWidth);
    m_column = new QVBoxLayout(content);
    m_column->setContentsMargins(0, 0, 0, 0);
    m_column->setSpacing(0);
    centring->addWidget(content, 0, Qt::AlignHCenter);
    centring->addStretch(1);
    scroll->setWidget(canvas);
    scroll->viewport()->setAutoFillBackground(false);
    canvas->setMinimumWidth(0);
}

void AuthPage::addSpacing(int height)
{
    m_column->addSpacing(height);
}

void AuthPage::addWidget(QWidget* widget)
{
    m_column->addWidget(widget);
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

void AuthPage::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    m_content->setFixedWidth(std::clamp(width() - 48, 0, kColumnWidth));
}

void AuthPage::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.fillRect(rect(), AppColors::bg());
}

} // namespace korvane
