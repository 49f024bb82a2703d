/*
 * Judges whether a mounted stick holds a working copy of the program and a readable student
 * archive. A quick pass gives a verdict with one sentence for the status line; the report then
 * probes the files one by one into HTML rows, and a small merge step brings the two results into
 * line. The verdict has to come first, because the report takes from it both its result and the
 * student code that names the archive. Both passes read the quiz mode from the shared student
 * session to know which files to expect, so the mode must not change between them.
 */
#include "stick/model/KeyCheck.h"

#include "core/Globals.h"
#include "core/StudentSession.h"
#include "dataset/ClientDataSet.h"
#include "platform/BuildMarker.h"
#include "platform/PathMap.h"
#include "platform/ProgramImage.h"
#include "settings/Opzioni.h"
#include "stick/model/StickLinks.h"
#include "stick/model/StickTransfer.h"
#include "students/QuizFiles.h"
#include "toolbox/TrkTools.h"

#include <QDir>
#include <QFileInfo>

#include <optional>

namespace {

// The trailing slash is part of the result: callers append file names to it directly or hand it to
// resolveFile as the folder.
QString cartellaChiavetta(const QString& mountFolder) {
    return platform::PathMap::withTrailingSlash(mountFolder) + QStringLiteral("Vantorigo/");
}

// Both setups are looked up by these exact names, first in the stick's program folder and then in
// its root.
const QString kSetupLibroFoto = QStringLiteral("Contenuti Vantorigo USB bp.exe");
const QString kSetupAudio = QStringLiteral("Contenuti Vantorigo USB au.exe");
// Opened by the first row of the report and closed by the closing sentence, so whichever row comes
// first must carry it.
const QString kApriFont = QStringLiteral("<FONT face=\"Lucida Sans Typewriter\">");

// The build of a program file this machine can load; empty for anything else (missing, cut
// short, garbage, another machine's, or without the version marker every build carries).
std::optional<platform::FileVersion> versioneProgramma(const QString& percorso) {
    if (!platform::isLoadableProgram(percorso))
        return std::nullopt;
    return platform::readFileVersion(percorso);
}

} // namespace

// The checks go from folder to links to student data to files, and each early return leaves ok
// false. Once the student is known, ok speaks only for his archive and errore for the stick as a
// whole, so a stick with a good archive but another file missing comes back with both set.
TVerdettoKey PreReadCustomKey(const QString& mountFolder, const QString& unita) {
    using platform::PathMap;
    TVerdettoKey v;
    const QString cartella = cartellaChiavetta(mountFolder);
    const QString mancano = QStringLiteral("Errore, la chiavetta ") + unita +
                            QStringLiteral(" contiene Vantorigo ma mancano alcuni files indispensabili.");
    // A drive gone meanwhile has no folder: never look for the program at the system's root.
    if (mountFolder.isEmpty() || !QFileInfo(PathMap::resolve(cartella)).isDir()) {
        // A stick without the program is a normal case, not a damaged one, so errore stays false
        // here.
        v.testo = QStringLiteral("La chiavetta ") + unita + QStringLiteral(" non contiene Vantorigo.");
        return v;
    }
    // Links are refused before any file is opened, so the reads below stay on the stick. The
    // refusal text is shown as it comes.
    if (const QString rifiuto = CollegamentoSullaChiavetta(cartella); !rifiuto.isEmpty()) {
        v.testo = rifiuto;
        v.errore = true;
        return v;
    }
    const QString dat = PathMap::resolveFile(cartella, QStringLiteral("Allievo.dat"));
    if (!rkTools.TestStr(dat)) {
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
    // Text that is not a number converts to 0 and is refused below. Code 42 gives the archive name
    // VTK0042.RKD.
    const int codice = v.codice.trimmed().toInt();
    const QString archivio = QStringLiteral("VTK%1.RKD").arg(codice, 4, 10, QLatin1Char('0'));
    bool completa = true;
    // The archive is left out of this count because its own probe below has its own message;
    // layout entries without a stick name have nothing to look for.
    for (const TStickFile& f : StickLayout(studentSession().ModoQuiz, archivio))
        if (f.stickName != archivio && !f.stickName.isEmpty())
            completa = completa && QFileInfo(PathMap::resolveFile(cartella, f.stickName)).isFile();
    // The upper bound keeps the code within the four digits of the archive name: 10000 would give
    // a name of five.
    if (riga3.trimmed() == QLatin1String("0") || codice <= 0 || codice > 9999) {
        // The reader leaves placeholders for what it could not read: no caller may take them for
        // the stick's student.
        v = TVerdettoKey{};
        v.testo = QStringLiteral("Errore, la chiavetta ") + unita +
                  QStringLiteral(" contiene Vantorigo ma i dati allievo non sono corretti.");
        v.errore = true;
        return v;
    }
    // From here on the student's fields stay filled even when the verdict is an error, so the
    // caller can still tell whose stick it is.
    v.ok = rkTools.TestCds(PathMap::resolveFile(cartella, archivio));
    const QString etichetta =
        TrkToolsText::PadL0(codice, 4) + QLatin1Char(' ') +
        TrkToolsText::WUcase((v.cognome.trimmed() + QLatin1Char(' ') + v.nome.trimmed()).toLower());
    if (v.ok && completa) {
        v.testo = QStringLiteral("OK, la chiavetta ") + unita + QStringLiteral(" contiene Vantorigo dell'allievo ") +
                  etichetta + QString::fromUtf8(", è possibile leggere o sovrascrivere.");
        return v;
    }
    v.errore = true;
    // The archive is blamed only when it is the one thing wrong. If another file is missing too,
    // the missing files message wins.
    v.testo = !v.ok && completa ? QStringLiteral("Errore, la chiavetta ") + unita +
                                      QString::fromUtf8(" contiene Vantorigo ma l'archivio allievo non è accessibile.")
                                : mancano;
    return v;
}

// Only a verdict without errors gets its text replaced; one that already failed keeps its more
// precise reason. The result always follows the report, which has already taken the verdict's ok
// into account.
TVerdettoKey withReport(TVerdettoKey verdetto, bool reportOk) {
    if (verdetto.ok && !verdetto.errore && !reportOk) {
        verdetto.testo = QString::fromUtf8("Chiavetta non valida, esecuzione non consentita. Verificare l'unità "
                                           "removibile e riscrivere la chiavetta.");
        verdetto.errore = true;
    }
    verdetto.ok = reportOk;
    return verdetto;
}

bool TKeyReport::aggiungi(bool passato, const QString& testo, bool avviso) {
    // Mark 3 changes only the picture: a failed row with avviso still clears m_ok, and so still
    // refuses the stick.
    const int icona = passato ? 1 : avviso ? 3 : 0;
    m_html += QStringLiteral("&nbsp;&nbsp;<IMG src=\"idx:%1\" align=\"middle\">   ").arg(icona) + testo +
              QStringLiteral("\r\n");
    // Once false it stays false for the rest of the report. The callback gets the whole text so
    // far, so the receiver must replace what it shows, not append to it.
    m_ok = m_ok && passato;
    if (riga)
        riga(m_html);
    return passato;
}

// Unlike the quick verdict, a failed row does not stop the report: the probes go on, so the
// teacher sees all the faults among the program's files at once. Only a link ends it early.
bool TKeyReport::Compila(const QString& mountFolder, const TVerdettoKey& verdetto) {
    using platform::PathMap;
    // Both members start afresh, so one object can report on several sticks in turn.
    m_ok = true;
    m_html = QString(52, QLatin1Char('_')) + QStringLiteral("<br><br>");
    const QString cartella = cartellaChiavetta(mountFolder);
    // Each way out goes through here, so the font opened by the first row is closed and the
    // callback receives the final text.
    const auto chiudi = [this](bool ok) {
        m_html += QStringLiteral("<br></FONT><FONT face=\"Arial\" style=\"font-size:11pt\"><hr><br>&nbsp;&nbsp;") +
                  (ok ? QStringLiteral("Chiavetta OK, esecuzione di Vantorigo consentita.</FONT>")
                      : QString::fromUtf8("Chiavetta non valida, esecuzione non consentita.<br>&nbsp;&nbsp;Verificare "
                                          "l'unità removibile e riscrivere la chiavetta.</FONT>"));
        if (riga)
            riga(m_html);
        return ok;
    };
    // No probe reads through a link.
    if (const QString rifiuto = CollegamentoSullaChiavetta(cartella); !rifiuto.isEmpty()) {
        aggiungi(false, kApriFont + rifiuto.toHtmlEscaped());
        return chiudi(false);
    }
    const auto file = [&](const QString& nome) { return PathMap::resolveFile(cartella, nome); };
    // Labels end with an open bracket that is closed here. Only the path is escaped, since a label
    // may carry markup, as the first one does.
    const auto voce = [](const QString& etichetta, const QString& percorso) {
        return etichetta + percorso.toHtmlEscaped() + QLatin1Char(']');
    };
    const auto bin = [&](const QString& etichetta, const QString& nome, bool avviso = false) {
        aggiungi(rkTools.TestBin(file(nome)), voce(etichetta, file(nome)), avviso);
    };
    const auto dati = [&](const QString& etichetta, const QString& nome, bool passato) {
        aggiungi(passato, voce(etichetta, file(nome)));
    };

    aggiungi(QFileInfo(PathMap::resolve(cartella)).isDir(),
             voce(kApriFont + QStringLiteral("Cartella vT ["), cartella));
    aggiungi(rkTools.TestRdo(file(QStringLiteral("TestDir"))),
             voce(QStringLiteral("accesso r/w ["), cartella + QStringLiteral("TestDir")));
    // A stick carries no start link at its root: the program starts from its own folder.
    const TMasterFiles master = MasterFilesForModeQuiz(studentSession().ModoQuiz);
    dati(QStringLiteral("dbase master ["), master.master, rkTools.TestRkd(file(master.master), 500));
    dati(QStringLiteral("lista argomenti ["), master.topics, rkTools.TestXml(file(master.topics)));
    // The program and its two modules, loaded at run time (pages from the internet; sounds and
    // clips), are judged by what they are: files this machine loads, the modules of the program's
    // own build. Their sizes say nothing: a Release module is a tenth of a Debug one.
    const QString programma = QStringLiteral("Vantorigo");
    const std::optional<platform::FileVersion> build = versioneProgramma(file(programma));
    dati(QStringLiteral("eseguibile vT ["), programma, build.has_value());
    const auto modulo = [&](const QString& etichetta, const QString& nome) {
        // The test on build comes first because two empty versions compare equal: with neither
        // program nor module readable, the module would otherwise pass.
        dati(etichetta, nome, build && versioneProgramma(file(nome)) == build);
    };
    modulo(QStringLiteral("modulo rete ["), QStringLiteral("libvantorigo-network.so"));
    modulo(QStringLiteral("modulo audio/video ["), QStringLiteral("libvantorigo-media.so"));
    bin(QStringLiteral("segnali pim ["), QStringLiteral("Signal.pim"));
    const QString incroci = QStringLiteral("rk_cross.cds");
    dati(QStringLiteral("dbase cross ["), incroci, rkTools.TestCds(file(incroci)));
    // The guide is the one row here marked as a warning.
    bin(QStringLiteral("guida pdf ["), QStringLiteral("Vantorigo.pdf"), true);
    const QString dat = QStringLiteral("Allievo.dat");
    dati(QStringLiteral("dati allievo ["), dat, rkTools.TestStr(file(dat)));
    // The name comes from the verdict's student, not from a new read of the stick. An empty code
    // becomes 0 and gives VTK0000.RKD.
    const QString archivio =
        QStringLiteral("VTK%1.RKD").arg(verdetto.codice.trimmed().toInt(), 4, 10, QLatin1Char('0'));
    dati(QStringLiteral("dbase allievo ["), archivio, rkTools.TestCds(file(archivio)));

    const QString libroFoto = SetupContenuti(cartella, kSetupLibroFoto);
    const QString audio = SetupContenuti(cartella, kSetupAudio);
    // Setups are optional, so their absence adds no row and costs nothing. One that is present is
    // probed like the other files, and its failure refuses the stick.
    if (m_ok && (!libroFoto.isEmpty() || !audio.isEmpty())) {
        m_html += QStringLiteral("<br>");
        const auto setup = [&](const QString& nome, const QString& etichetta) {
            const QString percorso = SetupContenuti(cartella, nome);
            if (percorso.isEmpty())
                return;
            // The lookup prefers the folder, so a path equal to the folder's own means it was
            // found there; any other is the root's.
            const QString dove = percorso == file(nome) ? QStringLiteral("in folder") : QStringLiteral("in root");
            aggiungi(rkTools.TestBin(percorso), etichetta + dove +
                                                    QStringLiteral("<br>&nbsp;&nbsp;&nbsp;&nbsp;&nbsp;[") +
                                                    percorso.toHtmlEscaped() + QStringLiteral("]&nbsp;"));
        };
        setup(kSetupLibroFoto, QStringLiteral("base libro+foto "));
        setup(kSetupAudio, QStringLiteral("base libro+foto+audio "));
    }
    // A stick whose rows all pass is still refused when the verdict was not ok.
    return chiudi(verdetto.ok && m_ok);
}

bool ModoConAudioItaliano(TModalitaQuiz modo) {
    return modo != mqCig && modo != mqAm && modo != mqCapB && !IsModalitaSuperCD(modo) && !IsModalitaCqcOld(modo) &&
           !IsModalitaCqc(modo);
}

QString SetupContenuti(const QString& cartellaKey, const QString& nome) {
    if (cartellaKey.isEmpty())
        return {};
    const QString cartella = platform::PathMap::withTrailingSlash(cartellaKey);
    const QString nelFolder = platform::PathMap::resolveFile(cartella, nome);
    if (QFileInfo(nelFolder).isFile())
        return nelFolder;
    // The path is cleaned first because QFileInfo takes what follows the last slash as the file
    // name: "/mnt/E/Vantorigo/" would give itself as parent, while the cleaned path gives
    // "/mnt/E", the root.
    const QString radice = platform::PathMap::resolveFile(
        platform::PathMap::withTrailingSlash(QFileInfo(QDir::cleanPath(cartella)).path()), nome);
    return QFileInfo(radice).isFile() ? radice : QString();
}

// The setup without audio is looked for first and wins when both are there. The audio one counts
// only in modes with Italian audio; in the others it is reported as no contents.
TContenutiPresenti RilevaContenutiChiavetta(const QString& cartellaKey, TModalitaQuiz modo) {
    if (!SetupContenuti(cartellaKey, kSetupLibroFoto).isEmpty())
        return TContenutiPresenti::LibroFoto;
    if (!SetupContenuti(cartellaKey, kSetupAudio).isEmpty() && ModoConAudioItaliano(modo))
        return TContenutiPresenti::LibroFotoAudio;
    return TContenutiPresenti::Nessuno;
}
