/*
 * Turns the command line into a BackendOptions value, or into nothing when the program should not
 * go on. The options are declared first, with the defaults of a fresh BackendOptions shown in the
 * help text, then parsed, checked for range and copied over. Rules that involve the final values,
 * such as the data file and the public key, are checked last. An empty result stands for a bad
 * option as well as for a request for help, so a caller cannot tell the two apart by it.
 */
#include "local_backend/backend_options.h"

#include <QCommandLineParser>
#include <QDir>
#include <QStandardPaths>

#include <cstdio>

namespace korvane {

namespace {

// Reads an option as a whole number and prints a message when it is unusable. Despite the name,
// zero passes when the minimum is 0, as it is for the port. An option that was not given yields
// its declared default, so defaults go through the same check.
std::optional<int> positiveNumber(const QCommandLineParser& parser, const QString& name, int minimum)
{
    bool ok = false;
    const int value = parser.value(name).toInt(&ok);
    // `ok` is false for text such as "12x" and also for numbers too large for an int, such as
    // 3000000000, so neither can slip through as some other value.
    if (!ok || value < minimum) {
        std::fprintf(stderr, "--%s needs a whole number of at least %d\n", qPrintable(name), minimum);
        return std::nullopt;
    }
    return value;
}

} // namespace

std::optional<BackendOptions> BackendOptions::parse(const QStringList& arguments)
{
    // Holds the defaults at first. They are read while the options are declared, so nothing may be
    // written into it before that is done.
    BackendOptions options;
    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral("Korvane loopback backend: auth, tables, procedures and sync on 127.0.0.1"));
    parser.addHelpOption();
    parser.addOption({QStringLiteral("port"), QStringLiteral("Port to listen on (0 picks a free one)."), QStringLiteral("N"),
                      QString::number(options.port)});
    parser.addOption({QStringLiteral("data"), QStringLiteral("The backend's SQLite file."), QStringLiteral("FILE")});
    parser.addOption({QStringLiteral("token-lifetime"), QStringLiteral("Access token lifetime in seconds."),
                      QStringLiteral("SECONDS"), QString::number(options.tokenLifetimeSeconds)});
    parser.addOption({QStringLiteral("anon-key"), QStringLiteral("The public key that requests must carry."),
                      QStringLiteral("KEY"), options.publicKey});
    parser.addOption({QStringLiteral("autoconfirm"), QStringLiteral("Sign-up confirms at once and signs in.")});
    parser.addOption({QStringLiteral("email-interval"), QStringLiteral("Seconds between two codes to one address."),
                      QStringLiteral("SECONDS"), QString::number(options.emailIntervalSeconds)});
    parser.addOption({QStringLiteral("enable-faults"),
                      QStringLiteral("Accept test fault rules at /__dev/faults (requests that fail on purpose).")});
    parser.addOption({QStringLiteral("keepalive"), QStringLiteral("Seconds between sync stream keepalives."),
                      QStringLiteral("SECONDS"), QString::number(options.keepaliveSeconds)});
    parser.addOption({QStringLiteral("refresh-reuse-seconds"),
                      QStringLiteral("Seconds a rotated refresh token still opens its session."), QStringLiteral("SECONDS"),
                      QString::number(options.refreshReuseSeconds)});
    parser.addOption({QStringLiteral("dev-mailbox"),
                      QStringLiteral("Show codes on the console and serve /__dev/mailbox to holders of the key file.")});
    parser.addOption({QStringLiteral("site-url"), QStringLiteral("Where mail links lead when their redirect is not allowed."),
                      QStringLiteral("URL")});
    // Ties an option's name to the field it fills, so that one table serves both declaring and
    // reading. A further number with a minimum of 1 needs only a new row.
    struct NumberOption
    {
        const char* name;
        int* target;
        const char* description;
    };
    // The targets point into the local `options`, which therefore has to stay where it is until
    // the second loop over this table has run.
    const QList<NumberOption> numbers{
        {"password-iterations", &options.passwordIterations, "PBKDF2 rounds of a password hash (lower only for tests)."},
        {"sign-in-attempts", &options.signInAttempts, "Failed password sign-ins per address within the window before 429."},
        {"attempt-window", &options.attemptWindowSeconds, "Seconds of the sign-in attempt window."},
        {"code-requests-per-hour", &options.codeRequestsPerHour, "Codes mailed to one address within an hour."},
        {"header-timeout-ms", &options.headerTimeoutMs,
         "Milliseconds for a request's headers to arrive, from the connection's start or the previous answer (default: 10 s)."},
        {"body-timeout-ms", &options.bodyTimeoutMs, "Milliseconds for a request's body to arrive after its headers (default: 30 s)."},
        {"max-connections", &options.maxConnections,
         "Open request connections at most (default: 256), kept below the open-file limit; at the cap the connection waiting "
         "longest for a request's headers or body is closed for the new one."},
        {"max-streams", &options.maxStreams,
         "Open sync streams at most (default: 256), apart from the request connections; beyond it a new stream is refused."},
        {"streams-per-user", &options.streamsPerUser,
         "Open sync streams of one user at most (default: 8); a user's next stream closes their oldest."}};
    // Here each target is only read, to show its current value as the default. The values from the
    // command line are written after parsing.
    for (const NumberOption& number : numbers) {
        parser.addOption({QString::fromLatin1(number.name), QString::fromLatin1(number.description), QStringLiteral("N"),
                          QString::number(*number.target)});
    }
    // parse() reports a failure and returns, whereas process() would end the program itself. That
    // is why the error text and the help are printed by hand here.
    if (!parser.parse(arguments)) {
        std::fprintf(stderr, "%s\n", qPrintable(parser.errorText()));
        return std::nullopt;
    }
    // Help is looked at before the numbers are checked, so "--help --port=x" prints the help and
    // no complaint about the port.
    if (parser.isSet(QStringLiteral("help"))) {
        std::fputs(qPrintable(parser.helpText()), stdout);
        return std::nullopt;
    }
    // All five numbers are read before any is tested, so several bad ones each get their message
    // in a single run. Zero is allowed for the port, where it picks a free one, for the e-mail
    // interval and for the reuse time.
    const auto port = positiveNumber(parser, QStringLiteral("port"), 0);
    const auto lifetime = positiveNumber(parser, QStringLiteral("token-lifetime"), 1);
    const auto interval = positiveNumber(parser, QStringLiteral("email-interval"), 0);
    const auto keepalive = positiveNumber(parser, QStringLiteral("keepalive"), 1);
    const auto reuse = positiveNumber(parser, QStringLiteral("refresh-reuse-seconds"), 0);
    // positiveNumber() knows no upper limit, so the port's is tested here. Without it the
    // conversion to quint16 below would wrap, and 65536 would turn into 0, which asks for a free
    // port.
    if (!port || *port > 65535 || !lifetime || !interval || !keepalive || !reuse)
        return std::nullopt;
    // Unlike the group above, this loop stops at the first bad value. Fields filled before that do
    // no harm, since `options` is dropped on return.
    for (const NumberOption& number : numbers) {
        const auto value = positiveNumber(parser, QString::fromLatin1(number.name), 1);
        if (!value)
            return std::nullopt;
        *number.target = *value;
    }
    options.devMailbox = parser.isSet(QStringLiteral("dev-mailbox"));
    options.siteUrl = parser.value(QStringLiteral("site-url"));
    options.refreshReuseSeconds = *reuse;
    options.port = quint16(*port);
    options.tokenLifetimeSeconds = *lifetime;
    options.emailIntervalSeconds = *interval;
    options.keepaliveSeconds = *keepalive;
    options.publicKey = parser.value(QStringLiteral("anon-key"));
    options.autoconfirm = parser.isSet(QStringLiteral("autoconfirm"));
    options.enableFaults = parser.isSet(QStringLiteral("enable-faults"));
    options.dataFile = parser.value(QStringLiteral("data"));
    // Only the default location gets its folder created, because SQLite makes a missing file but
    // not a missing folder. A path given with --data is used as it stands.
    if (options.dataFile.isEmpty()) {
        const QString directory = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation)
            + QStringLiteral("/korvane");
        QDir().mkpath(directory);
        options.dataFile = directory + QStringLiteral("/local_backend.sqlite");
    }
    // ":memory:" is SQLite's name for a database without a file, so there would be no place beside
    // it for the mailbox key. The test follows the default path above and can therefore only meet
    // a name that was given on purpose.
    if (options.devMailbox && options.dataFile == QLatin1String(":memory:")) {
        std::fputs("--dev-mailbox needs a data file to keep its key beside\n", stderr);
        return std::nullopt;
    }
    // Leaving the option out yields the default key, whereas "--anon-key=" sets an empty one,
    // which is refused here.
    if (options.publicKey.isEmpty()) {
        std::fputs("--anon-key must not be empty\n", stderr);
        return std::nullopt;
    }
    return options;
}

} // namespace korvane
