/*
 * Draws key combinations as a row of bordered caps joined by plus signs. makeKeyCaps builds the
 * row and calls makeKeyCap for each part; the colours come from AppColors at paint time, so a
 * repaint picks up the current ones.
 */
#include "features/settings/presentation/key_cap.h"

#include "shared/theme/app_colors.h"
#include "shared/theme/app_text_styles.h"
#include "shared/widgets/app_label.h"

#include <QHBoxLayout>
#include <QPainter>

namespace korvane {

namespace {

class KeyCap : public QWidget
{
public:
    KeyCap(const QString& text, QWidget* parent)
        : QWidget(parent)
    {
        AppTextStyle style = AppTextStyles::caption();
        style.font.setWeight(QFont::DemiBold);
        auto* label = new AppLabel(text, style, this);
        label->setTone(AppColorToken::TextSecondary);
        label->setAlignment(Qt::AlignCenter);
        auto* layout = new QHBoxLayout(this);
        layout->setContentsMargins(8, 4, 8, 4);
        layout->addWidget(label);
        setObjectName(QStringLiteral("keyCap"));
        // Fixed in both directions, so a layout with spare room leaves the cap at the size of its
        // text plus the margins.
        setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
        setAccessibleName(text);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(QPen(AppColors::border(), 1));
        painter.setBrush(AppColors::surface());
        // The half-pixel inset keeps the 1 px outline within the widget instead of half clipped at
        // its edges.
        painter.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 6, 6);
    }
};

} // namespace

QWidget* makeKeyCap(const QString& text, QWidget* parent)
{
    return new KeyCap(text, parent);
}

QWidget* makeKeyCaps(const QStringList& parts, QWidget* parent)
{
    auto* box = new QWidget(parent);
    // Mouse events pass through the box and its caps to the widget beneath, so a click on a cap
    // counts for the row that holds it.
    box->setAttribute(Qt::WA_TransparentForMouseEvents);
    auto* row = new QHBoxLayout(box);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(4);
    for (int i = 0; i < parts.size(); ++i) {
        // The plus goes before every part but the first: three parts give three caps and two
        // pluses, and an empty list gives an empty box.
        if (i > 0) {
            auto* plus = new AppLabel(QStringLiteral("+"), AppTextStyles::caption(), box);
            plus->setTone(AppColorToken::TextMuted);
            row->addWidget(plus, 0, Qt::AlignVCenter);
        }
        row->addWidget(makeKeyCap(parts[i], box), 0, Qt::AlignVCenter);
    }
    return box;
}

} // namespace korvane
