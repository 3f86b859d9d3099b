/*
 * Sorts the command line into a route and a message in one pass, leaving out the program name.
 */
#include "app/start_arguments.h"

namespace korvane {

StartArguments StartArguments::read(const QStringList& arguments)
{
    StartArguments result;
    for (const QString& argument : arguments.mid(1)) {
        // Tested before the message check, so a route given after the message still counts, and
        // the last of several wins. The prefix is 8 characters long.
        if (argument.startsWith(QStringLiteral("--route=")))
            result.route = argument.mid(8);
        else if (!result.message.isEmpty())
            continue;
        else if (argument == kQuickAddOption || !argument.startsWith(QLatin1Char('-')))
            result.message = argument;
    }
    return result;
}

} // namespace korvane
