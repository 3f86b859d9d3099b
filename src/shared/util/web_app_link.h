#pragma once

#include <QString>

namespace korvane {

// A link into the web application: the base address, "/", `kind` ("t", "p") and
// the id. A base given with trailing slashes still gives one slash between.
QString webAppLink(const QString& baseUrl, const QString& kind, const QString& id);

} // namespace korvane
