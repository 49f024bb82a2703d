/*
 * Maps the interface language number to a Qt language, sets Italian as the default locale, and
 * swaps the translator behind Qt's own texts. Formats and texts are independent: changing one
 * leaves the other alone.
 */
#include "core/ProgramLanguage.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

#include <memory>

QLocale::Language interfaceLanguage(int idLingua) {
    switch (idLingua) {
    case 1:
        return QLocale::French;
    case 2:
        return QLocale::German;
    case 3:
        return QLocale::English;
    default:
        return QLocale::Italian;
    }
}

void useItalianFormats() {
    QLocale::setDefault(QLocale(QLocale::Italian, QLocale::Italy));
}

bool useQtTexts(int idLingua) {
    // Kept here because installing a translator does not hand over its ownership.
    static std::unique_ptr<QTranslator> installed;
    static QLocale::Language installedFor = QLocale::English; // Qt's own
    const QLocale::Language language = interfaceLanguage(idLingua);
    if (language == installedFor)
        return true;
    if (installed)
        QCoreApplication::removeTranslator(installed.get());
    installed.reset();
    // Recorded before loading, so a failed load leaves the state at English and a later call tries
    // again.
    installedFor = QLocale::English;
    if (language == QLocale::English)
        return true;
    // "qt_xx" gathers Qt's catalogues of one language (the widgets', the media's).
    auto translator = std::make_unique<QTranslator>();
    if (!translator->load(QLocale(language), QStringLiteral("qt"), QStringLiteral("_"),
                          QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        return false;
    installed = std::move(translator);
    installedFor = language;
    QCoreApplication::installTranslator(installed.get());
    return true;
}
