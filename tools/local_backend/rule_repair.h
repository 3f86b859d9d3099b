#pragma once

namespace korvane {

class Connection;
struct ChangeSet;

// Brings a data file written under older rules in line with today's, once at
// start, inside one recorded write so that the sync streams carry the mended rows:
//  - every profile's e-mail becomes its account's address;
//  - a member with several rows in one project keeps one: the row with the highest
//    role (the oldest among equals). A second row could only ever have been
//    written by someone allowed to grant its role, so the highest is the one the
//    project's managers gave; a lower one is the demotion the second row was for.
//    Then a unique index keeps one row per project and member from now on.
class RuleRepair
{
public:
    static void run(Connection& connection, ChangeSet& changes);

private:
    static void settleProfileEmails(Connection& connection, ChangeSet& changes);
    static void removeDuplicateMemberships(Connection& connection, ChangeSet& changes);
};

} // namespace korvane
