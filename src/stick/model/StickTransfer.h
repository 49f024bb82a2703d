#pragma once

#include "core/Vocabulary.h"
#include "platform/FileStamp.h"
#include "platform/PathMap.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <cstdint>

#include <functional>
#include <optional>

// One file of a student's stick: where the image takes it from, its name in the image folder and
// its place on the stick (relative to the stick's "Vantorigo" folder). Program files are compared
// by their version marker and size, data files by size and modification time.
struct TStickFile {
    QString source; // absolute; empty for the files phase 1 writes into the image
    QString imageName;
    QString stickName;
    bool program = false;
};

// The files of a stick for a quiz mode, in copy order: the student's archive and "Allievo.dat",
// the program and its two modules (from the running program's own folder, the installed build:
// a client station may run another build than the one in the school's program folder), master
// and topic list (PathMst), "Signal.pim" and "rk_cross.cds" (the school's program folder,
// PathRdb + "Program/") and the guide "Vantorigo.pdf" (PathMst + "Guide/Vantorigo_Key.pdf").
// The stick check reads the same table.
QList<TStickFile> StickLayout(TModalitaQuiz modo, const QString& nomeArchivio);

// The names of the student archives in a folder of a stick or of its image: its entries matching
// "VTK*.*" in any case, without the pattern matcher a name filter compiles for every listing.
QStringList StickArchivesIn(const platform::FolderNames& folder);

// The multimedia contents setup (in PathMst) a stick takes for the contents chosen and the
// student's question-text language: Italian audio with photos and textbook, unless the student
// reads without audio; else photos and textbook; else none (empty).
QString NomeSetupContenuti(uint8_t contenuti, TLinguaggioId lingua);

// The time a writing took: "05 secondi." under a minute, else total minutes "65:00 minuti.".
QString TempoImpiegato(qint64 secondi);

// True when Sorgente must be copied over Destinazione: one is missing, their sizes or times differ
// (a copy's time may lie below its source's by less than the two seconds of a FAT stick) and, for
// program files of another time, their version markers differ or are missing.
bool FileDaCopiare(const QString& Sorgente, const QString& Destinazione, bool program);

// Phases 2 and 3 of writing a stick, without the window: the image folder completed from the
// school's files, then the transfer onto the stick. Both copy a file only when it changed; every
// copy lands under a temporary name and is renamed once complete.
class TStickTransfer {
public:
    // Progress on 0..1000; true when the teacher asked to stop.
    std::function<bool(int posizione)> AvanzaProgresso;
    std::function<void(const QString& testo, bool errore)> MostraStato;
    // Around the long copy of a contents setup (true before, false after), for a waiting display.
    std::function<void(bool)> AttesaSetup;
    // The log of the files a phase handled, with the phase's caption, for the developers' display.
    std::function<void(const QString& titolo, const QString& testo)> MostraLogCopie;
    TModalitaQuiz modo = mqAuto;
    // The contents setup to put on the stick besides its files; empty for none.
    QString SetupContenuti;

    // Phase 2: Dimensione = bytes of the whole image.
    bool ExtractFileKey(const QString& Cartella, const QString& NomeArchivio, qint64& Dimensione);
    // Phase 3 onto the stick folder `CartellaKey` ("<mount>/Vantorigo") of drive `Unita`: the new
    // files first, each replaced in one step, the student's archive and "Allievo.dat" last, then the
    // old student files the new layout does not rewrite; cut short at any moment, the stick starts
    // with its old archive or its new one. The space needed is the most the copy adds at any moment
    // (a file's new copy lies beside the old one until it takes its name); with too little space, or
    // a stick folder or file that is a link, nothing on the stick changes.
    bool WriteFileKey(const QString& Cartella, const QString& CartellaKey, const QString& Unita,
                      const QString& NomeArchivio);

    // The chosen setup's file in PathMst; empty when none is chosen or the school has none.
    QString FileSetup() const;

private:
    // What the second phase learnt of the image, kept for the third phase right after it: nothing
    // writes the image between them, so its files need no second look.
    struct ImageState {
        QString folder;
        QString archive;
        TModalitaQuiz mode = mqAuto;
        QList<TStickFile> layout;
        QList<platform::FileStamp> stamps; // of each layout entry's file in the image
    };
    ImageState takeImage(const QString& Cartella, const QString& NomeArchivio);

    std::optional<ImageState> m_image;

    bool avanza(int p);
    void logCopie(const QString& titolo, const QString& log, const QString& esito, bool ok);
    void stato(const QString& testo, bool errore);
};
