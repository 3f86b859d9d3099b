/*
 * Paints one icon in a square widget of fixed size. The colour is either a theme token or a fixed
 * value; color() picks between them at paint time, so setters only store state and call update().
 */
#include "shared/widgets/app_icon_view.h"

#include <QPainter>

namespace korvane {

AppIconView::AppIconView(AppIcon icon, int size, AppColorToken color, QWidget* parent)
    : QWidget(parent)
    , m_icon(icon)
    , m_token(color)
{
    setFixedSize(size, size);
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

AppIconView::AppIconView(AppIcon icon, int size, const QColor& color, QWidget* parent)
    : QWidget(parent)
    , m_icon(icon)
    , m_fixed(color)
{
    setFixedSize(size, size);
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

void AppIconView::setIcon(AppIcon icon)
{
    if (icon == m_icon)
        return;
    m_icon = icon;
    update();
}

void AppIconView::setIcon(AppIcon icon, AppColorToken color)
{
    m_icon = icon;
    m_token = color;
    update();
}

void AppIconView::setTone(AppColorToken color)
{
    m_token = color;
    update();
}

void AppIconView::setColor(const QColor& color)
{
    // color() prefers the token whenever one is set, so it has to be cleared before the fixed
    // colour can show.
    m_token.reset();
    m_fixed = color;
    update();
}

QColor AppIconView::color() const
{
    return m_token ? AppColors::color(*m_token) : m_fixed;
}

void AppIconView::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    paintAppIcon(painter, m_icon, QRectF(rect()), color());
}

} // namespace korvane
