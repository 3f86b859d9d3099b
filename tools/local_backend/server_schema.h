#pragma once

namespace korvane {

class Connection;

// Creates every table of the backend's file that is not there yet.
void createServerSchema(Connection& connection);

} // namespace korvane
