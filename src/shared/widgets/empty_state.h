#pragma once

#include <QWidget>

#include <functional>
#include <optional>

class QVariantAnimation;

namespace korvane {

class AppButton;

// The calm block of an empty list: a small picture, a title, a message and, when both
// a label and an action are given, a compact button. Fades in while rising 8 px each
// time it is newly shown.
class EmptyState : public QWidget
{
    Q_OBJECT

public:
    static constexpr int kMaxWidth = 340;

    EmptyState(const QString& title, const QString& message, const std::optional<QString>& actionLabel = std::nullopt,
               std::function<void()> onAction = {}, QWidget* parent = nullptr);

    AppButton* actionButton() const { return m_button; }
    // 0..1: how far the entrance has run.
    double entrance() const { return m_entrance; }

    QSize sizeHint() const override;
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;

protected:
    void showEvent(QShowEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void placeBlock();

    QWidget* m_block;
    AppButton* m_button = nullptr;
    QVariantAnimation* m_animation;
    double m_entrance = 1;
};

} // namespace korvane
