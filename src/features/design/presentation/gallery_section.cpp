/*
 * Stacks a section title over a content widget, which it takes over as its child; the content must
 * not be null, because it is reparented without a check.
 */
#include "features/design/presentation/gallery_section.h"

#include "shared/widgets/app_label.h"

#include <QVBoxLayout>

namespace korvane {

GallerySection::GallerySection(const QString& title, QWidget* content, QWidget* parent)
    : QWidget(parent)
{
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 24);
    column->setSpacing(0);
    column->addWidget(new AppLabel(title, AppTextStyles::sectionTitle(), this));
    column->addSpacing(12);
    content->setParent(this);
    column->addWidget(content);
}

} // namespace korvane
