#pragma once

#include <QWidget>

class QHBoxLayout;
class QVBoxLayout;

namespace korvane {

// The scrolling frame of the settings pages: one column at most 760 wide, centred at
// the top. Below 900 px of window width the bottom keeps clear of the mobile bar.
class SettingsPageFrame : public QWidget
{
    Q_OBJECT

public:
    static constexpr int kMaxColumnWidth = 760;
    static constexpr int kWideWidth = 900;

    SettingsPageFrame(int topInset, QWidget* parent = nullptr);

    QVBoxLayout* column() const { return m_column; }
    QWidget* columnWidget() const { return m_columnWidget; }
    bool isWide() const;

Q_SIGNALS:
    void widthClassChanged(bool wide);

protected:
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void followWidth();

    int m_topInset;
    QWidget* m_columnWidget;
    QVBoxLayout* m_column;
    QHBoxLayout* m_centring = nullptr;
    int m_knownWide = -1;
};

} // namespace korvane
