// Renders every registered scene in one theme at the phone and desktop window sizes:
//   korvane_screenshots OUT_DIR --theme dark|light [--accent #RRGGBB] [--only NAME]
// and prints the path of each PNG. One theme per run: some screens keep what they saw
// first for the whole run.
#include "screenshot_registry.h"
#include "screenshot_stage.h"

#include "shared/theme/app_motion.h"
#include "shared/theme/app_text_styles.h"
#include "shared/theme/app_theme.h"
#include "shared/theme/parse_accent_hex.h"
#include "shared/util/ui_timer_source.h"

#include <QApplication>
#include <QCommandLineParser>
#include <QDir>
#include <QLocale>
#include <QTextStream>

#include <cstdio>

namespace {

// Snacks and the like must still be on screen when the picture is taken.
class FrozenTimers : public korvane::UiTimerSource
{
public:
    std::unique_ptr<QObject> startOneShot(int, std::function<void()>) override { return std::make_unique<QObject>(); }
};

// The offscreen platform warns about every window size limit; the pictures do not care.
void quietOffscreenNoise(QtMsgType type, const QMessageLogContext& context, const QString& message)
{
    if (message.contains(QLatin1String("propagateSizeHints")))
        return;
    std::fprintf(stderr, "%s\n", qPrintable(qFormatLogMessage(type, context, message)));
}

} // namespace

int main(int argc, char* argv[])
{
    qInstallMessageHandler(quietOffscreenNoise);
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QApplication::setApplicationVersion(QStringLiteral("1.4.0")); // a realistic version for the about pages
    QLocale::setDefault(QLocale(QLocale::Russian, QLocale::Russia));

    QCommandLineParser parser;
    parser.addPositionalArgument(QStringLiteral("out"), QStringLiteral("Directory for the PNG files."));
    parser.addOption({QStringLiteral("theme"), QStringLiteral("dark or light."), QStringLiteral("theme"),
                      QStringLiteral("dark")});
    parser.addOption({QStringLiteral("accent"), QStringLiteral("An accent colour #RRGGBB."), QStringLiteral("hex")});
    parser.addOption({QStringLiteral("only"), QStringLiteral("Render only this scene."), QStringLiteral("name")});
    parser.process(app);
    if (parser.positionalArguments().size() != 1) {
        std::fprintf(stderr, "usage: korvane_screenshots OUT_DIR --theme dark|light [--accent #RRGGBB] [--only NAME]\n");
        return 2;
    }
    const QDir out(parser.positionalArguments().first());
    if (!QDir().mkpath(out.path())) {
        std::fprintf(stderr, "cannot create %s\n", qPrintable(out.path()));
        return 1;
    }

    using namespace korvane;
    const bool dark = parser.value(QStringLiteral("theme")) != QStringLiteral("light");
    const QString themeName = dark ? QStringLiteral("dark") : QStringLiteral("light");
    // Pictures show the resting state of every animation.
    AppMotion::setReducedOverride(true);
    // KORVANE_TEXT_SCALE renders the pictures at a desktop text scale factor.
    bool scaleGiven = false;
    const double textScale = qEnvironmentVariable("KORVANE_TEXT_SCALE").toDouble(&scaleGiven);
    if (scaleGiven)
        AppTextStyles::setTextScaleOverride(textScale);
    FrozenTimers frozen;
    UiTimerSource::setCurrent(&frozen);
    applyAppTheme(dark ? AppBrightness::Dark : AppBrightness::Light,
                  parseAccentHex(parser.isSet(QStringLiteral("accent")) ? std::optional(parser.value(QStringLiteral("accent")))
                                                                        : std::nullopt));

    ScreenshotRegistry registry;
    registerScreenshotScenes(registry);
    const QSize sizes[] = {{1280, 800}, {390, 844}};
    QTextStream output(stdout);
    int failures = 0;
    for (const ScreenshotScene& scene : registry.scenes()) {
        if (parser.isSet(QStringLiteral("only")) && parser.value(QStringLiteral("only")) != scene.name)
            continue;
        for (const QSize& size : sizes) {
            ScreenshotStage stage(size);
            scene.build(stage);
            const QString path = out.filePath(
                QStringLiteral("%1-%2-%3x%4.png").arg(scene.name, themeName).arg(size.width()).arg(size.height()));
            if (stage.render().save(path)) {
                output << path << Qt::endl;
            } else {
                std::fprintf(stderr, "cannot write %s\n", qPrintable(path));
                ++failures;
            }
        }
    }
    return failures == 0 ? 0 : 1;
}
