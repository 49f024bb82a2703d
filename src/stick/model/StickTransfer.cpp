#include "stick/model/StickTransfer.h"

#include "core/InstallPaths.h"
#include "stick/model/KeyTypes.h"

#include "core/Globals.h"
#include "core/Log.h"
#include "platform/AppDirs.h"
#include "platform/BuildMarker.h"
#include "platform/Drives.h"
#include "platform/FileStamp.h"
#include "platform/PathMap.h"
#include "students/QuizFiles.h"
#include "toolbox/FileTransfer.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QLocale>

namespace {

using platform::PathMap;

QString versione(const QString& file) {
    const auto v = platform::readFileVersion(file);
    return v ? QStringLiteral("%1.%2.%3.%4").arg(v->major).arg(v->minor).arg(v->release).arg(v->build) : QString();
}

// A copy that keeps the source's modification time, so an unchanged file is recognised next time,
// and its permissions, so the program stays runnable from the stick.
bool copia(const QString& da, const QString& a) {
    QString errore;
    if (!FileTransfer::copyFile(da, a, &errore, FileTransfer::Keep::ModeAndTime)) {
        WriteLog(
            {}, 2,
            QStringLiteral("TFormKey.WriteFileKey() > Errore trasferimento file: %1 -> %2 - %3").arg(da, a, errore));
        return false;
    }
    return true;
}

QString nelFolder(const QString& folder, const QString& nome) {
    return PathMap::resolveFile(PathMap::withTrailingSlash(folder), nome);
}

// A stick's or image's student archive: "VTK*.*" in any case.
bool archivioStudente(const QString& nome) {
    return nome.startsWith(QLatin1String("VTK"), Qt::CaseInsensitive) && nome.indexOf(QLatin1Char('.'), 3) >= 0;
}

// The stamp of a school file, by the name as spelt first: only a missing name costs a search for
// another spelling. `path` becomes the file's path as found.
platform::FileStamp stampRisolto(QString& path) {
    platform::FileStamp stamp = platform::FileStamp::of(path);
    if (stamp.size < 0) {
        const QString risolto = PathMap::resolve(path);
        if (risolto != path) {
            path = risolto;
            stamp = platform::FileStamp::of(path);
        }
    }
    return stamp;
}

// The stamp of a name of a folder already read: no look at the disk for a name it lacks.
platform::FileStamp stampIn(const platform::FolderNames& folder, const QString& nome) {
    return folder.contains(nome) ? platform::FileStamp::of(folder.path(nome)) : platform::FileStamp{};
}

bool daCopiare(const platform::FileStamp& s, const platform::FileStamp& d, bool program) {
    if (s.size < 0 || d.size < 0 || s.size != d.size)
        return true;
    // The copy keeps the source's time, to the millisecond: the same size and time is the file
    // copied last time, and no program need be read through for its marker.
    constexpr qint64 kNsPerMs = 1000000;
    if (s.modifiedNs / kNsPerMs == d.modifiedNs / kNsPerMs)
        return false;
    if (!program)
        return true;
    // A program of another time may still be the same build (installed again).
    const QString vs = versione(s.path);
    return vs.isEmpty() || vs != versione(d.path);
}

} // namespace

QList<TStickFile> StickLayout(TModalitaQuiz modo, const QString& nomeArchivio) {
    const QString installato = platform::executableDir();
    const QString programma = PathMap::folder(installPaths().PathRdb) + QStringLiteral("Program/");
    const QString master = PathMap::folder(installPaths().PathMst);
    const TMasterFiles files = MasterFilesForModeQuiz(modo);
    QList<TStickFile> layout = {
        {{}, nomeArchivio, nomeArchivio, false},
        {{}, QStringLiteral("Allievo.dat"), QStringLiteral("Allievo.dat"), false},
        {installato + QStringLiteral("Vantorigo"), QStringLiteral("Vantorigo"), QStringLiteral("Vantorigo"), true},
        {installato + QStringLiteral("libvantorigo-media.so"), QStringLiteral("libvantorigo-media.so"),
         QStringLiteral("libvantorigo-media.so"), true},
        {installato + QStringLiteral("libvantorigo-network.so"), QStringLiteral("libvantorigo-network.so"),
         QStringLiteral("libvantorigo-network.so"), true},
        {master + files.master, files.master, files.master, false},
        {master + files.topics, files.topics, files.topics, false},
        {programma + QStringLiteral("Signal.pim"), QStringLiteral("Signal.pim"), QStringLiteral("Signal.pim"), false},
        {programma + QStringLiteral("rk_cross.cds"), QStringLiteral("rk_cross.cds"), QStringLiteral("rk_cross.cds"),
         false},
        {master + QStringLiteral("Guide/Vantorigo_Key.pdf"), QStringLiteral("Vantorigo.pdf"),
         QStringLiteral("Vantorigo.pdf"), false},
    };
    return layout;
}

QStringList StickArchivesIn(const QString& folder) {
    QStringList names;
    QDirIterator it(folder, QDir::Files);
    while (it.hasNext()) {
        const QString name = QFileInfo(it.next()).fileName();
        if (archivioStudente(name))
            names << name;
    }
    return names;
}

QString NomeSetupContenuti(uint8_t contenuti, TLinguaggioId lingua) {
    if (contenuti_key::audio(contenuti) && lingua != LiNoAudio)
        return QStringLiteral("Contenuti Vantorigo USB au.exe");
    if (contenuti_key::libroFoto(contenuti))
        return QStringLiteral("Contenuti Vantorigo USB bp.exe");
    return {};
}

QString TempoImpiegato(qint64 secondi) {
    if (secondi < 60)
        return QStringLiteral("%1 secondi.").arg(secondi, 2, 10, QLatin1Char('0'));
    return QStringLiteral("%1:%2 minuti.").arg(secondi / 60).arg(secondi % 60, 2, 10, QLatin1Char('0'));
}

bool FileDaCopiare(const QString& Sorgente, const QString& Destinazione, bool program) {
    // Straight from the file system: a date of the clock would cost a time-zone lookup per file.
    return daCopiare(platform::FileStamp::of(Sorgente), platform::FileStamp::of(Destinazione), program);
}

bool TStickTransfer::avanza(int p) {
    return AvanzaProgresso && AvanzaProgresso(p);
}

QString TStickTransfer::FileSetup() const {
    if (SetupContenuti.isEmpty())
        return {};
    const QString file = nelFolder(PathMap::folder(installPaths().PathMst), SetupContenuti);
    return QFileInfo(file).isFile() ? file : QString();
}

void TStickTransfer::logCopie(const QString& titolo, const QString& log, const QString& esito, bool ok) {
    if (MostraLogCopie)
        MostraLogCopie(titolo,
                       log + QStringLiteral("\r\r") + esito + (ok ? QStringLiteral("True") : QStringLiteral("False")));
}

void TStickTransfer::stato(const QString& testo, bool errore) {
    if (MostraStato)
        MostraStato(testo, errore);
}

bool TStickTransfer::ExtractFileKey(const QString& Cartella, const QString& NomeArchivio, qint64& Dimensione) {
    Dimensione = 0;
    if (!QFileInfo(Cartella).isDir()) {
        stato(QStringLiteral("Attenzione! Cartella temporanea non disponibile."), true);
        return false;
    }
    if (avanza(450))
        return false;
    // One reading of the image folder and one look at each file: a stick written again finds
    // everything in place, and its writing should cost little more than its two new files.
    const platform::FolderNames immagine(Cartella);
    bool ok = true;
    QString log;
    qint64 dimensione = 0;
    for (const QString& nome : {NomeArchivio, QStringLiteral("Allievo.dat")}) {
        const platform::FileStamp file = stampIn(immagine, nome);
        const bool trovato = immagine.contains(nome);
        if (trovato)
            log += QStringLiteral("... -> ") + immagine.path(nome) + QStringLiteral("\r\n");
        ok = ok && trovato;
        dimensione += std::max<qint64>(file.size, 0);
    }
    const QList<TStickFile> layout = StickLayout(modo, NomeArchivio);
    int passo = 0;
    int numero = 0;
    for (const TStickFile& f : layout) {
        ++passo;
        if (f.source.isEmpty())
            continue;
        QString sorgente = f.source;
        const platform::FileStamp s = stampRisolto(sorgente);
        const QString destinazione = immagine.path(f.imageName);
        log += QString::number(numero++) + QStringLiteral(") ") + sorgente + QStringLiteral("  ->  ") + destinazione +
               QStringLiteral("\r\n");
        platform::FileStamp d = stampIn(immagine, f.imageName);
        if (ok && daCopiare(s, d, f.program)) {
            ok = s.size >= 0 && copia(sorgente, destinazione);
            d = platform::FileStamp::of(destinazione);
        }
        dimensione += std::max<qint64>(d.size, 0);
        if (avanza(450 + 200 * passo / static_cast<int>(layout.size())))
            return false;
    }
    logCopie(QStringLiteral("Copia file in: ") + Cartella, log, QStringLiteral("Copy result: "), ok);
    if (avanza(650))
        return false;
    if (!ok) {
        stato(QStringLiteral("Attenzione! Errore durante la copia dei files temporanei."), true);
        return false;
    }
    Dimensione = dimensione;
    if (const QString s = FileSetup(); !s.isEmpty())
        Dimensione += QFileInfo(s).size();
    return true;
}

bool TStickTransfer::WriteFileKey(const QString& Cartella, const QString& CartellaKey, const QString& Unita,
                                  const QString& NomeArchivio) {
    QList<TStickFile> layout = StickLayout(modo, NomeArchivio);
    // The setup goes last, straight from the school's masters: it is too large for the image.
    const QString fileSetup = FileSetup();
    if (!fileSetup.isEmpty())
        layout.append({fileSetup, {}, QFileInfo(fileSetup).fileName(), false});
    // One reading of each folder and one look at each file, as in the second phase.
    const platform::FolderNames immagine(Cartella);
    const platform::FolderNames stick(CartellaKey);
    const auto origine = [&](const TStickFile& f) {
        return f.imageName.isEmpty() ? f.source : immagine.path(f.imageName);
    };
    // What the copy needs: every file to copy, less what it replaces and the old archives it removes.
    QStringList vecchi;
    for (const QString& nome : stick.entries())
        if (archivioStudente(nome))
            vecchi << stick.folder() + nome;
    for (const QString& nome : {QStringLiteral("Allievo.dat"), QStringLiteral("ckFlag.dat")})
        if (stick.contains(nome))
            vecchi << stick.path(nome);
    QList<int> daCopiareOra;
    QStringList destinazioni;
    qint64 necessari = 0;
    for (int i = 0; i < layout.size(); ++i) {
        const platform::FileStamp s = platform::FileStamp::of(origine(layout[i]));
        const QString destinazione = stick.path(layout[i].stickName);
        const bool rimosso = vecchi.contains(destinazione);
        // A removed file's place takes the name as the layout spells it.
        destinazioni << (rimosso ? stick.folder() + layout[i].stickName : destinazione);
        const platform::FileStamp d = rimosso ? platform::FileStamp{} : stampIn(stick, layout[i].stickName);
        const bool studente = i < 2;
        if (!studente && !daCopiare(s, d, layout[i].program))
            continue;
        daCopiareOra << i;
        necessari += std::max<qint64>(s.size, 0) - std::max<qint64>(d.size, 0);
    }
    for (const QString& v : vecchi)
        necessari -= QFileInfo(v).size();
    if (avanza(700))
        return false;
    stato(QStringLiteral("Fase 3 di 3 -  controllo dello spazio sulla chiavetta ") + Unita + QStringLiteral("..."),
          false);
    const qint64 liberi = platform::drives().freeBytes(CartellaKey);
    const auto mb = [](qint64 b) { return QLocale().toString(b / 1024.0 / 1024.0, 'f', 1); };
    if (liberi < 0 || liberi < necessari) {
        stato(QString::fromUtf8("Lo spazio sulla chiavetta è insufficiente, sono necessari almeno ") +
                  mb(std::max<qint64>(necessari, 0)) + QStringLiteral(" MB."),
              true);
        WriteLog(
            {}, 2,
            QStringLiteral("TFormKey.FormClose() > trasferimento dei files non avvenuto - Spazio sulla chiavetta ") +
                Unita + QStringLiteral(" da occupare: ") + mb(necessari) + QStringLiteral(" MB, disponibile: ") +
                mb(std::max<qint64>(liberi, 0)) + QStringLiteral(" MB"));
        return false;
    }
    stato(QStringLiteral("Fase 3 di 3 -  rimozione dalla chiavetta della copia precedente in corso..."), false);
    for (const QString& v : vecchi)
        QFile::remove(v);
    if (avanza(800))
        return false;
    QDir().mkpath(stick.folder());
    bool ok = true;
    int passo = 0;
    QString log;
    for (int i = 0; i < layout.size(); ++i) {
        const TStickFile& f = layout[i];
        const QString nome = f.stickName.toLower();
        const QString sorgente = origine(f);
        const QString& destinazione = destinazioni[i];
        log += QString::number(i) + QStringLiteral(") ") + sorgente + QStringLiteral("  ->  ") + destinazione +
               QStringLiteral("\r\n");
        if (daCopiareOra.contains(i)) {
            stato(QStringLiteral("Fase 3 di 3 -  trasferimento file: ") + nome + QStringLiteral(" in corso..."), false);
            const bool lunga = f.source == fileSetup && !fileSetup.isEmpty() && AttesaSetup;
            if (lunga)
                AttesaSetup(true);
            ok = ok && copia(sorgente, destinazione);
            if (lunga)
                AttesaSetup(false);
            stato(ok ? QStringLiteral("Fase 3 di 3 -  trasferimento file: ") + nome + QStringLiteral(", OK")
                     : QStringLiteral("Fase 3 di 3 -  Errore trasferimento file: ") + nome,
                  !ok);
        } else {
            stato(QStringLiteral("Fase 3 di 3 -  verifica file: ") + nome + QStringLiteral(", OK"), false);
        }
        ++passo;
        if (avanza(800 + 200 * passo / static_cast<int>(layout.size())))
            return false;
    }
    logCopie(QStringLiteral("Copia file su: ") + CartellaKey, log, QStringLiteral("Move result: "), ok);
    if (ok)
        PlayBeep(4);
    return ok;
}
