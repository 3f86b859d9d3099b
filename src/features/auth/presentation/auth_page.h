#pragma once

#include "shared/widgets/column_page.h"
#include "shared/theme/app_colors.h"

class QPushButton;

namespace korvane {

class AppLabel;

// The frame of the account screens: the window background and one column at most
// 360 wide, centred in the window.
class AuthPage : public ColumnPage
{
    Q_OBJECT

public:
    static constexpr int kColumnWidth = 360;

    explicit AuthPage(QWidget* parent = nullptr);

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

    // The field that has the keyboard when the page first shows, so typing and
    // Enter work at once.
    void setInitialFocus(QWidget* widget) { m_initialFocus = widget; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    QWidget* m_initialFocus = nullptr;
    bool m_focusGiven = false;
};

} // namespace korvane
