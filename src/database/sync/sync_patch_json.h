#pragma once

namespace korvane {

class Connection;

// Registers sync_patch_json('col', NEW.col, OLD.col, ...) on the connection: the
// JSON object of the columns whose new value differs from the old one (compared as
// SQL's IS NOT does), in argument order, or NULL when none does. It builds an upload
// queue's PATCH entry in one pass, with no JSON work for an unchanged column. REAL
// values carry every digit the double needs; a non-finite number or a BLOB fails.
void registerSyncPatchJson(Connection& connection);

} // namespace korvane
