#include "features/projects/presentation/hidden_sections_footer.h"

#include "shared/theme/app_colors.h"
#include "shared/theme/app_text_styles.h"
#include "shared/widgets/app_icon_view.h"
#include "shared/widgets/app_button.h"
#include "shared/widgets/app_icon.h"
#include "shared/widgets/app_label.h"
#include "shared/widgets/clear_layout.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QVBoxLayout>

namespace korvane {

namespace {

class ClickLine : public QWidget
{
public:
    ClickLine(std::function<void()> onClick, QWidget* parent)
        : QWidget(parent)
        , m_onClick(std::move(onClick))
    {
        setCursor(Qt::PointingHandCursor);
    }

protected:
    void mouseReleaseEvent(QMouseEvent*) override { m_onClick(); }

private:
    std::function<void()> m_onClick;
};

} // namespace

HiddenSectionsFooter::HiddenSectionsFooter(std::function<void()> onToggle,
                                           std::function<void(const QString& sectionId)> onShow, QWidget* parent)
    : QWidget(parent)
    , m_onToggle(std::move(onToggle))
    , m_onShow(std::move(onShow))
{
    setObjectName(QStringLiteral("hiddenSectionsFooter"));
    new QVBoxLayout(this);
    layout()->setContentsMargins(0, 0, 0, 8);
}

void HiddenSectionsFooter::setSections(const QList<SectionEntry>& hidden, bool open)
{
    clearLayout(layout());
    setVisible(!hidden.isEmpty());
    if (!isVisible())
        return;
    auto* toggle = new ClickLine(m_onToggle, this);
    toggle->setObjectName(QStringLiteral("hiddenSectionsToggle"));
    auto* row = new QHBoxLayout(toggle);
    row->setContentsMargins(4, 6, 4, 6);
    row->setSpacing(6);
    row->addWidget(new AppIconView(open ? AppIcon::ChevronDown : AppIcon::ChevronRight, 14, AppColorToken::TextMuted, toggle));
    auto* label = new AppLabel(QStringLiteral("Скрытые разделы (%1)").arg(hidden.size()), AppTextStyles::bodySmall(), toggle);
    label->setObjectName(QStringLiteral("hiddenSectionsLabel"));
    label->setTone(AppColorToken::TextSecondary);
    row->addWidget(label, 1);
    layout()->addWidget(toggle);
    if (!open)
        return;
    for (const SectionEntry& section : hidden) {
        auto* line = new QWidget(this);
        auto* lineLayout = new QHBoxLayout(line);
        lineLayout->setContentsMargins(24, 0, 0, 0);
        auto* name = new AppLabel(section.name, AppTextStyles::bodySmall(), line);
        name->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
        lineLayout->addWidget(name, 1);
        auto* show = new AppButton(QStringLiteral("Показать"), AppButtonVariant::Ghost, line);
        show->setObjectName(QStringLiteral("showSection:") + section.id);
        show->setCompact(true);
        connect(show, &AppButton::clicked, this, [this, id = section.id] { m_onShow(id); });
        lineLayout->addWidget(show);
        layout()->addWidget(line);
    }
}

} // namespace korvane
