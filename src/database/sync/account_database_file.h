#pragma once

#include <QString>

namespace korvane {

// Each account keeps its rows and its upload queue in a file of its own, so a
// different account signing in on this device never sees or sends them, and they
// are still there (and go up) when their own account signs in again. The signed-out
// window keeps using `signedOutFile`. The sync client also refuses to sync a file
// that an earlier account already claimed.
//
// The account's file: "accounts/<id>/dunmarsh.sqlite" beside `signedOutFile`; an
// id that is not a plain token (letters, digits, "-") is replaced by its SHA-256.
QString accountDatabaseFile(const QString& signedOutFile, const QString& userId);

} // namespace korvane
