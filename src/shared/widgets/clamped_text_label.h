#pragma once

#include "shared/widgets/app_label.h"

namespace korvane {

// Plain text wrapped to at most a few lines, the last one cut with an ellipsis.
class ClampedTextLabel : public AppLabel
{
    Q_OBJECT

public:
    ClampedTextLabel(const QString& text, const AppTextStyle& style, int maxLines, QWidget* parent = nullptr);

    QString fullText() const { return m_fullText; }
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    QStringList linesFor(int width) const;

    QString m_fullText;
    int m_maxLines;
};

} // namespace korvane
