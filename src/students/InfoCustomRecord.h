#pragma once

#include "core/Vocabulary.h"
#include "platform/FileStamp.h"

#include <QString>

class ClientDataSet;

// A student's custom record lives in the text fields Data and Info of records nRec 1..7 of his
// question archive. These read and write it on an open archive without touching the program-wide
// state, so an archive other than the logged-in student's can be read or written safely.

// What a read leaves where the archive says nothing: no sheets, the given mode, Italian text and
// comments, volumes 80 and 2400, no login and no permit expiry yet.
TInfoCustomAllievo InfoCustomIniziale(TModalitaQuiz modo);

// Each item found replaces the one in `info`; a number that cannot be read gives its default.
// False when the archive is not open or has no Data field.
bool LeggiInfoCustom(ClientDataSet& archivio, TInfoCustomAllievo& info);
// The custom record of an archive file, reading only the archive's first records where they hold
// it (a school's register reads it for every student); otherwise the archive is loaded whole. The
// rest of a file read by its head is not checked: a fault there shows when the archive is opened.
enum class LetturaInfoCustom {
    Letta,
    ArchivioIllegibile, // *errore says why, naming the file
    ArchivioVuoto,      // no record at all
    SenzaCampoData,
};
LetturaInfoCustom LeggiInfoCustomDaFile(const QString& nomeArchivio, TInfoCustomAllievo& info, QString* errore);

// The same for the two languages alone, as the register shows them: without the dates of the
// custom record, which cost a time-zone look-up each. *letto, when asked, is the stamp of the file
// read (of nothing when it could not be read).
struct LingueAllievo {
    TLinguaggioId testi = liItaliano;
    TLinguaggioId commenti = liItaliano;
};
LetturaInfoCustom LeggiLingueDaFile(const QString& nomeArchivio, LingueAllievo& lingue, QString* errore,
                                    platform::FileStamp* letto = nullptr);

// Posts the items into the records found; saving the file is the caller's business.
bool ScriviInfoCustom(ClientDataSet& archivio, const TInfoCustomAllievo& info);
