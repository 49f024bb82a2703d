/*
 * Judges whether a stick holds a usable installation for one student. A missing folder, a missing
 * or empty Allievo.dat or bad student data each end the check at once; after that the archive is
 * loaded and weighed together with the presence of the other files. The verdict carries the
 * student's values, a text for the user and the ok and errore flags.
 */
#include "admin/KeyCheck.h"

#include "admin/StickTransfer.h"
#include "core/Globals.h"
#include "dataset/ClientDataSet.h"
#include "platform/PathMap.h"
#include "settings/Opzioni.h"
#include "toolbox/ToolsText.h"

#include <QFileInfo>

TVerdettoKey PreReadCustomKey(const QString& mountFolder, const QString& unita) {
    using platform::PathMap;
    TVerdettoKey v;
    const QString cartella = PathMap::withTrailingSlash(mountFolder) + QStringLiteral("Vantorigo/");
    const QString mancano = QStringLiteral("Errore, la chiavetta ") + unita +
                            QStringLiteral(" contiene Vantorigo ma mancano alcuni files indispensabili.");
    // A stick without the folder gets a text, but errore is not set here, unlike in the failures
    // below.
    if (!QFileInfo(PathMap::resolve(cartella)).isDir()) {
        v.testo = QStringLiteral("La chiavetta ") + unita + QStringLiteral(" non contiene Vantorigo.");
        return v;
    }
    const QString dat = PathMap::resolveFile(cartella, QStringLiteral("Allievo.dat"));
    if (!QFileInfo(dat).isFile() || QFileInfo(dat).size() == 0) {
        v.testo = mancano;
        v.errore = true;
        return v;
    }
    TTopicSet argomenti;
    int domande = 0;
    QString riga3;
    QString riga10;
    QString riga11;
    Opzioni.LeggiDatAllKey(dat, v.codice, v.cognome, v.nome, v.categoria, v.lingua, argomenti, domande, riga3, riga10,
                           riga11);
    const int codice = v.codice.trimmed().toInt();
    // Code 2 gives VTK0002.RKD.
    const QString archivio = QStringLiteral("VTK%1.RKD").arg(codice, 4, 10, QLatin1Char('0'));
    bool completa = true;
    // The archive is left out because it is loaded below; entries with no stick name are skipped.
    for (const TStickFile& f : StickLayout(ModoQuiz, archivio))
        if (f.stickName != archivio && !f.stickName.isEmpty())
            completa = completa && QFileInfo(PathMap::resolveFile(cartella, f.stickName)).isFile();
    if (riga3.trimmed() == QLatin1String("0") || codice <= 0 || codice > 9999) {
        v.testo = QStringLiteral("Errore, la chiavetta ") + unita +
                  QStringLiteral(" contiene Vantorigo ma i dati allievo non sono corretti.");
        v.errore = true;
        return v;
    }
    ClientDataSet dati;
    // ok speaks for the archive alone: it must load and hold records. With another file missing it
    // stays true while errore is set.
    v.ok = dati.LoadFromFile(PathMap::resolveFile(cartella, archivio)) && !dati.IsEmpty();
    const QString etichetta =
        TrkToolsText::PadL0(codice, 4) + QLatin1Char(' ') +
        TrkToolsText::WUcase((v.cognome.trimmed() + QLatin1Char(' ') + v.nome.trimmed()).toLower());
    if (v.ok && completa) {
        v.testo = QStringLiteral("OK, la chiavetta ") + unita + QStringLiteral(" contiene Vantorigo dell'allievo ") +
                  etichetta + QString::fromUtf8(", è possibile leggere o sovrascrivere.");
        return v;
    }
    v.errore = true;
    // The archive is blamed only when the other files are all there; otherwise the text reports
    // missing files, even if the archive failed too.
    v.testo = !v.ok && completa ? QStringLiteral("Errore, la chiavetta ") + unita +
                                      QString::fromUtf8(" contiene Vantorigo ma l'archivio allievo non è accessibile.")
                                : mancano;
    return v;
}
