#pragma once

#include <QMainWindow>

namespace korvane {

class QueryConnection;

class MainWindow : public QMainWindow
{
    Q_OBJECT

public:
    explicit MainWindow(QueryConnection& connection, QWidget* parent = nullptr);

private:
    QueryConnection& m_connection;
};

} // namespace korvane
