#pragma once

namespace korvane {

class KorvaneDatabase;

// Owns the queries and write rules of its tables; runs them on the database it
// belongs to.
class ProjectDao
{
public:
    explicit ProjectDao(KorvaneDatabase& database)
        : m_db(database)
    {
    }

    KorvaneDatabase& attachedDatabase() const { return m_db; }

private:
    KorvaneDatabase& m_db;
};

} // namespace korvane
