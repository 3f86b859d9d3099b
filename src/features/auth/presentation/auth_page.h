#pragma once

#include "shared/theme/app_colors.h"

#include <QWidget>

class QPushButton;
class QVBoxLayout;

namespace korvane {

class AppLabel;

// The frame of the account screens: the window background and one centred column at
// most 360 wide with a 24 margin, scrolling when the window is short.
class AuthPage : public QWidget
{
    Q_OBJECT

public:
    static constexpr int kColumnWidth = 360;

    explicit AuthPage(QWidget* parent = nullptr);

    QVBoxLayout* column() const { return m_column; }
    void addSpacing(int height);
    void addWidget(QWidget* widget);

    // Parts every account screen uses.
    AppLabel* addTitle(const QString& text, bool display);
    AppLabel* addText(const QString& text);
    // A message line in the danger or success colour, hidden while empty.
    AppLabel* addMessage(const QString& objectName, AppColorToken tone);
    // A flat text button in a token colour (links between the screens).
    QPushButton* addLink(const QString& text, AppColorToken tone, const QString& objectName);

    static void showMessage(AppLabel* label, const QString& text);

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    QWidget* m_content;
    QVBoxLayout* m_column;
};

} // namespace korvane
