/*
 * A main window tied to a provider scope.
 */
#pragma once

#include <QMainWindow>

namespace korvane {

class ProviderScope;

class MainWindow : public QMainWindow
{
    Q_OBJECT

public:
    explicit MainWindow(ProviderScope& scope, QWidget* parent = nullptr);

private:
    // Not owned: must outlive the window.
    ProviderScope& m_scope;
};

} // namespace korvane
