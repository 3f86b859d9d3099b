/*
 * Starts the backend from the command line and runs the event loop; it exits with 2 when the
 * options give nothing to run and with 1 when the port cannot be opened.
 */
#include "local_backend/local_backend.h"

#include <QCoreApplication>

#include <cstdio>

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("korvane-local-backend"));
    const auto options = korvane::BackendOptions::parse(QCoreApplication::arguments());
    if (!options)
        return 2;
    korvane::LocalBackend backend(*options);
    const quint16 port = backend.listen();
    if (port == 0) {
        std::fprintf(stderr, "cannot listen on 127.0.0.1:%u\n", unsigned(options->port));
        return 1;
    }
    if (!options->devMailbox)
        std::puts("sign-up and recovery codes are not shown (start with --dev-mailbox to see them)");
    std::printf("listening on http://127.0.0.1:%u\n", unsigned(port));
    // Output to a pipe is buffered, and exec does not return while the server runs, so a program
    // waiting for the address line would not see it without this.
    std::fflush(stdout);
    return app.exec();
}
