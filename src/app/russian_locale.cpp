/*
 * Makes Russian the default locale and installs Qt's own Russian texts; the caller must keep the
 * returned translator alive, because Qt does not own it and destroying it removes the
 * translations.
 */
#include "app/russian_locale.h"

#include <QCoreApplication>
#include <QDebug>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

namespace korvane {

std::unique_ptr<QTranslator> applyRussianLocale()
{
    const QLocale russian(QLocale::Russian, QLocale::Russia);
    QLocale::setDefault(russian);
    auto translator = std::make_unique<QTranslator>();
    // "qt_ru" pulls in the translations of every installed Qt module.
    if (!translator->load(russian, QStringLiteral("qt"), QStringLiteral("_"),
                          QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
        // The default locale stays Russian in this case too.
        qWarning() << "locale: Qt's Russian translations are not installed (qt6-translations-l10n)";
        return nullptr;
    }
    QCoreApplication::installTranslator(translator.get());
    return translator;
}

} // namespace korvane
