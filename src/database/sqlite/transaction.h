#pragma once

namespace korvane {

class Connection;

// A write transaction on a connection. It rolls back in its destructor unless
// committed. A transaction opened inside another joins it: only the outermost one
// commits, and an inner one left uncommitted makes the outer commit fail.
class Transaction
{
public:
    explicit Transaction(Connection& connection);
    ~Transaction();
    Transaction(const Transaction&) = delete;
    Transaction& operator=(const Transaction&) = delete;

    void commit();
    bool isOutermost() const { return m_outermost; }

private:
    Connection& m_connection;
    bool m_outermost = false;
    bool m_finished = false;
};

} // namespace korvane
