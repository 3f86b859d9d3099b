/*
 * Reruns the current test by starting this same executable with a filter for that one test, then
 * judges the child by its exit status and its printed summary. The platform variant compares
 * QT_QPA_PLATFORM with the wanted value: the parent differs and starts a child, the child matches
 * and goes on. A caller that gets false must return, since the result is already reported.
 */
#include "support/run_on_platform.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QProcess>
#include <QTimer>

#include <gtest/gtest.h>

namespace korvane::test {

void runTestInAChildProcess(QProcessEnvironment environment)
{
    const testing::TestInfo* test = testing::UnitTest::GetInstance()->current_test_info();
    // The one test runs whichever share of the suite this process had.
    environment.remove(QStringLiteral("GTEST_TOTAL_SHARDS"));
    environment.remove(QStringLiteral("GTEST_SHARD_INDEX"));
    QProcess child;
    child.setProcessEnvironment(environment);
    child.setProcessChannelMode(QProcess::MergedChannels);
    child.start(QCoreApplication::applicationFilePath(),
                {QStringLiteral("--gtest_filter=%1.%2").arg(QString::fromLatin1(test->test_suite_name()),
                                                           QString::fromLatin1(test->name()))});
    QEventLoop wait;
    QObject::connect(&child, &QProcess::finished, &wait, &QEventLoop::quit);
    QTimer::singleShot(120'000, &wait, &QEventLoop::quit);
    // Entered only while the child runs: the loop ends when it finishes or after 120 s, whichever
    // comes first.
    if (child.state() != QProcess::NotRunning)
        wait.exec();
    const QString output = QString::fromLocal8Bit(child.readAll());
    // Still running here means the timer ended the loop, so the child is killed and given 5 s to
    // go.
    if (child.state() != QProcess::NotRunning) {
        child.kill();
        child.waitForFinished(5000);
        ADD_FAILURE() << "the test's own process did not end:\n" << output.toStdString();
        return;
    }
    EXPECT_EQ(child.exitStatus(), QProcess::NormalExit) << output.toStdString();
    EXPECT_EQ(child.exitCode(), 0) << output.toStdString();
    // Named, so that a failure prints no skip marker: CTest would take it for a skip.
    const bool passed = output.contains(QLatin1String("[  PASSED  ] 1 test"));
    // A skipped test also exits with 0, but the summary then counts 0 passed, so it needs its own
    // marker. A filter that matched nothing gives neither marker and fails below.
    const bool skipped = output.contains(QLatin1String("[  SKIPPED ]"));
    EXPECT_TRUE(passed || skipped) << output.toStdString();
    if (skipped)
        GTEST_SKIP() << output.toStdString();
}

bool continueOnPlatform(const QString& platform)
{
    // Stops the recursion: with "minimal" wanted and "offscreen" set, the parent starts a child
    // whose variable is "minimal", and that child returns here.
    if (qEnvironmentVariable("QT_QPA_PLATFORM") == platform)
        return true;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), platform);
    runTestInAChildProcess(environment);
    return false;
}

} // namespace korvane::test
