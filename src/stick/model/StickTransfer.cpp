#include "stick/model/StickTransfer.h"

#include "core/InstallPaths.h"
#include "stick/model/KeyTypes.h"

#include "core/Globals.h"
#include "core/Log.h"
#include "platform/AppDirs.h"
#include "platform/BuildMarker.h"
#include "platform/DiskSync.h"
#include "platform/Drives.h"
#include "platform/FileStamp.h"
#include "platform/PathMap.h"
#include "platform/SaveFile.h"
#include "stick/model/StickLinks.h"
#include "students/QuizFiles.h"
#include "toolbox/FileTransfer.h"

#include <QDir>
#include <QFileInfo>
#include <QLocale>

namespace {

using platform::PathMap;

QString versione(const QString& file) {
    const auto v = platform::readFileVersion(file);
    return v ? QStringLiteral("%1.%2.%3.%4").arg(v->major).arg(v->minor).arg(v->release).arg(v->build) : QString();
}

// A copy that keeps the source's modification time, so an unchanged file is recognised next time,
// and its permissions, so the program stays runnable from the stick. The student's two files are
// copied at every writing, never compared: their content is all they take.
bool copia(const QString& da, const QString& a, bool confrontato = true) {
    QString errore;
    const auto keep = confrontato ? FileTransfer::Keep::ModeAndTime : FileTransfer::Keep::ContentOnly;
    if (!FileTransfer::copyFile(da, a, &errore, keep)) {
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

// The student's archive and "Allievo.dat" lead the layout.
bool studente(int entry) {
    return entry < 2;
}

bool daCopiare(const platform::FileStamp& s, const platform::FileStamp& d, bool program) {
    if (s.size < 0 || d.size < 0 || s.size != d.size)
        return true;
    // The copy keeps the source's time: the same size and time is the file copied last time, and
    // no program need be read through for its marker. A stick's FAT keeps that time only to the
    // even second below it (exFAT to the hundredth), so a copy may be up to two seconds older.
    constexpr qint64 kNsPerMs = 1000000;
    constexpr qint64 kFatStepMs = 2000;
    const qint64 older = s.modifiedNs / kNsPerMs - d.modifiedNs / kNsPerMs;
    if (older >= 0 && older < kFatStepMs)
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
    const QString programma = PathMap::joined(PathMap::folder(installPaths().PathRdb), u"Program/");
    const QString master = PathMap::folder(installPaths().PathMst);
    const TMasterFiles files = MasterFilesForModeQuiz(modo);
    QList<TStickFile> layout;
    layout.reserve(10);
    // A school file under its own name in the image and on the stick.
    const auto own = [&layout](const QString& folder, const QString& name, bool program) {
        layout.append({PathMap::joined(folder, name), name, name, program});
    };
    layout.append({{}, nomeArchivio, nomeArchivio, false});
    layout.append({{}, QStringLiteral("Allievo.dat"), QStringLiteral("Allievo.dat"), false});
    own(installato, QStringLiteral("Vantorigo"), true);
    own(platform::moduleDir(), QStringLiteral("libvantorigo-media.so"), true);
    own(platform::moduleDir(), QStringLiteral("libvantorigo-network.so"), true);
    own(master, files.master, false);
    own(master, files.topics, false);
    own(programma, QStringLiteral("Signal.pim"), false);
    own(programma, QStringLiteral("rk_cross.cds"), false);
    const QString guida = QStringLiteral("Vantorigo.pdf");
    layout.append({PathMap::joined(master, u"Guide/Vantorigo_Key.pdf"), guida, guida, false});
    return layout;
}

QStringList StickArchivesIn(const platform::FolderNames& folder) {
    QStringList names;
    for (const QString& name : folder.entries())
        if (archivioStudente(name))
            names << name;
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
    m_image.reset();
    // One reading of the image folder and one look at each file: a stick written again finds
    // everything in place, and its writing should cost little more than its two new files.
    const platform::FolderNames image(Cartella);
    if (!image.exists()) {
        stato(QStringLiteral("Attenzione! Cartella temporanea non disponibile."), true);
        return false;
    }
    if (avanza(450))
        return false;
    ImageState state{Cartella, NomeArchivio, modo, StickLayout(modo, NomeArchivio), {}};
    state.stamps.reserve(state.layout.size());
    // The log is only ever shown to a developer who asks for it.
    const bool logging = bool(MostraLogCopie);
    bool ok = true;
    QString log;
    qint64 size = 0;
    int step = 0;
    int number = 0;
    for (const TStickFile& f : std::as_const(state.layout)) {
        ++step;
        platform::FileStamp copied = image.stamp(f.imageName);
        if (f.source.isEmpty()) {
            // The student's files, written by the first phase.
            const bool found = copied.size >= 0;
            if (found && logging)
                log += QStringLiteral("... -> ") + copied.path + QStringLiteral("\r\n");
            ok = ok && found;
        } else {
            QString source = f.source;
            const platform::FileStamp s = stampRisolto(source);
            if (logging)
                log += QString::number(number++) + QStringLiteral(") ") + source + QStringLiteral("  ->  ") +
                       copied.path + QStringLiteral("\r\n");
            if (ok && daCopiare(s, copied, f.program)) {
                ok = s.size >= 0 && copia(source, copied.path);
                copied = platform::FileStamp::of(copied.path);
            }
            if (avanza(450 + 200 * step / static_cast<int>(state.layout.size())))
                return false;
        }
        size += std::max<qint64>(copied.size, 0);
        state.stamps << copied;
    }
    if (logging)
        logCopie(QStringLiteral("Copia file in: ") + Cartella, log, QStringLiteral("Copy result: "), ok);
    if (avanza(650))
        return false;
    if (!ok) {
        stato(QStringLiteral("Attenzione! Errore durante la copia dei files temporanei."), true);
        return false;
    }
    Dimensione = size;
    if (const QString s = FileSetup(); !s.isEmpty())
        Dimensione += QFileInfo(s).size();
    m_image = std::move(state);
    return true;
}

TStickTransfer::ImageState TStickTransfer::takeImage(const QString& Cartella, const QString& NomeArchivio) {
    std::optional<ImageState> kept;
    kept.swap(m_image);
    if (kept && kept->folder == Cartella && kept->archive == NomeArchivio && kept->mode == modo)
        return std::move(*kept);
    ImageState state{Cartella, NomeArchivio, modo, StickLayout(modo, NomeArchivio), {}};
    const platform::FolderNames image(Cartella);
    for (const TStickFile& f : std::as_const(state.layout))
        state.stamps << image.stamp(f.imageName);
    return state;
}

bool TStickTransfer::WriteFileKey(const QString& Cartella, const QString& CartellaKey, const QString& Unita,
                                  const QString& NomeArchivio) {
    if (const QString rifiuto = CollegamentoSullaChiavetta(CartellaKey); !rifiuto.isEmpty()) {
        m_image.reset();
        WriteLog({}, 2, QStringLiteral("TFormKey.WriteFileKey() > ") + rifiuto + QStringLiteral(" - ") + CartellaKey);
        stato(rifiuto, true);
        return false;
    }
    // The image as the second phase left it, or as it is now when that phase did not just run.
    ImageState image = takeImage(Cartella, NomeArchivio);
    QList<TStickFile>& layout = image.layout;
    // The setup goes last, straight from the school's masters: it is too large for the image.
    const QString fileSetup = FileSetup();
    if (!fileSetup.isEmpty()) {
        layout.append({fileSetup, {}, QFileInfo(fileSetup).fileName(), false});
        image.stamps << platform::FileStamp::of(fileSetup);
    }
    // One reading of the stick's folder and one look at each file on it.
    const platform::FolderNames stick(CartellaKey);
    // The order of the copies keeps the stick one that starts whatever moment the writing stops
    // at: each file is replaced in one step, the program and its data first, then the student's
    // archive, then "Allievo.dat", which names the archive the program opens. Only then go the old
    // student files the new layout does not rewrite (another student's archive, "ckFlag.dat"), and
    // last the long copy of a contents setup.
    QList<int> ordine;
    ordine.reserve(layout.size());
    for (int i = 0; i < layout.size(); ++i)
        if (!studente(i) && layout[i].source != fileSetup)
            ordine << i;
    ordine << 0 << 1;
    if (!fileSetup.isEmpty())
        ordine << int(layout.size()) - 1;
    QList<bool> copyNow(layout.size(), false);
    QList<platform::FileStamp> onStick;
    QStringList destinations;
    onStick.reserve(layout.size());
    destinations.reserve(layout.size());
    for (const TStickFile& f : std::as_const(layout)) {
        onStick << stick.stamp(f.stickName);
        destinations << onStick.last().path;
    }
    // The most the stick holds more at any moment: each copy's whole new file lies beside the one
    // it replaces until it takes its name.
    qint64 needed = 0;
    qint64 netto = 0;
    for (int i : std::as_const(ordine)) {
        const platform::FileStamp& d = onStick[i];
        const platform::FileStamp& s = image.stamps[i];
        copyNow[i] = studente(i) || daCopiare(s, d, layout[i].program);
        if (!copyNow[i])
            continue;
        needed = std::max(needed, netto + std::max<qint64>(s.size, 0));
        netto += std::max<qint64>(s.size, 0) - std::max<qint64>(d.size, 0);
    }
    QStringList old;
    for (const QString& nome : StickArchivesIn(stick))
        if (QFileInfo(nome).fileName() != QFileInfo(destinations[0]).fileName())
            old << nome;
    if (const QString spelt = stick.spelling(QStringLiteral("ckFlag.dat")); !spelt.isEmpty())
        old << spelt;
    if (avanza(700))
        return false;
    if (MostraStato)
        MostraStato(QStringLiteral("Fase 3 di 3 -  controllo dello spazio sulla chiavetta ") + Unita +
                        QStringLiteral("..."),
                    false);
    const qint64 liberi = platform::drives().freeBytes(CartellaKey);
    const auto mb = [](qint64 b) { return QLocale().toString(b / 1024.0 / 1024.0, 'f', 1); };
    if (liberi < 0 || liberi < needed) {
        stato(QString::fromUtf8("Lo spazio sulla chiavetta è insufficiente, sono necessari almeno ") + mb(needed) +
                  QStringLiteral(" MB."),
              true);
        WriteLog(
            {}, 2,
            QStringLiteral("TFormKey.FormClose() > trasferimento dei files non avvenuto - Spazio sulla chiavetta ") +
                Unita + QStringLiteral(" da occupare: ") + mb(needed) + QStringLiteral(" MB, disponibile: ") +
                mb(std::max<qint64>(liberi, 0)) + QStringLiteral(" MB"));
        return false;
    }
    if (avanza(800))
        return false;
    if (!stick.exists())
        QDir().mkpath(stick.folder());
    // The texts are only built for someone to read them.
    const bool logging = bool(MostraLogCopie);
    bool ok = true;
    int step = 0;
    QString log;
    for (int i : std::as_const(ordine)) {
        const TStickFile& f = layout[i];
        const QString& source = image.stamps[i].path;
        const QString& destination = destinations[i];
        if (logging)
            log += QString::number(i) + QStringLiteral(") ") + source + QStringLiteral("  ->  ") + destination +
                   QStringLiteral("\r\n");
        const auto statoFile = [&](const QString& prima, const QString& dopo, bool errore) {
            if (MostraStato)
                MostraStato(prima + f.stickName.toLower() + dopo, errore);
        };
        if (copyNow[i]) {
            statoFile(QStringLiteral("Fase 3 di 3 -  trasferimento file: "), QStringLiteral(" in corso..."), false);
            const bool lunga = f.source == fileSetup && !fileSetup.isEmpty() && AttesaSetup;
            if (lunga)
                AttesaSetup(true);
            ok = ok && copia(source, destination, !studente(i));
            if (lunga)
                AttesaSetup(false);
            if (ok)
                statoFile(QStringLiteral("Fase 3 di 3 -  trasferimento file: "), QStringLiteral(", OK"), false);
            else
                statoFile(QStringLiteral("Fase 3 di 3 -  Errore trasferimento file: "), {}, true);
        } else {
            statoFile(QStringLiteral("Fase 3 di 3 -  verifica file: "), QStringLiteral(", OK"), false);
        }
        if (i == 1 && ok) {
            stato(QStringLiteral("Fase 3 di 3 -  rimozione dalla chiavetta della copia precedente in corso..."), false);
            for (const QString& nome : std::as_const(old))
                stick.remove(nome);
        }
        ++step;
        if (avanza(800 + 200 * step / static_cast<int>(layout.size())))
            return false;
    }
    // What a writing cut short left under a temporary name: nothing else writes a stick.
    if (ok) {
        QStringList nomi;
        for (const TStickFile& f : std::as_const(layout))
            nomi << f.stickName;
        platform::removeStaleTemporaries(stick.folder(), nomi, 0);
        // The previous student's archive, removed above, must not come back after a power cut
        // on a stick already handed to the next student.
        platform::syncFolderEntries({stick.folder()});
    }
    if (logging)
        logCopie(QStringLiteral("Copia file su: ") + CartellaKey, log, QStringLiteral("Move result: "), ok);
    if (ok)
        PlayBeep(4);
    return ok;
}
