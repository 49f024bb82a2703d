/*
 * Loads the students list into a grid, completes the rows that have a code from the student's
 * archive and history files, and turns keys and row choices into commands and panel text.
 * ReloadSituazione is the centre: it fills the rows, takes unchanged students from m_letti through
 * comePrima, hands the others to leggiAllievi, then sorts and rebuilds the detail panel. Worker
 * threads fill separate result slots, while the grid and m_letti are written on the calling
 * thread. A load does nothing until InitServer is true. RigaSelezionata is shared by sorting, the
 * panel and the commands, so it must be right before they run.
 */
#include "register/model/SituazioneAllievi.h"

#include "core/FormatSettings.h"
#include "core/Globals.h"
#include "core/InstallPaths.h"
#include "core/Log.h"
#include "core/LogText.h"
#include "core/MessageService.h"
#include "core/StudentSession.h"
#include "core/WaitCursor.h"
#include "dataset/ClientDataSet.h"
#include "platform/FileStamp.h"
#include "platform/FilesReadAhead.h"
#include "platform/OrderedWorkers.h"
#include "platform/PathMap.h"
#include "settings/Opzioni.h"
#include "students/Allievi.h"
#include "students/AllieviFile.h"
#include "students/LetturaAllievoRegistro.h"
#include "students/QuizFiles.h"
#include "students/RecAll.h"
#include "toolbox/ToolsText.h"
#include "toolbox/TrkTools.h"

#include <QFile>
#include <QFileInfo>
#include <QLocale>

#include <algorithm>
#include <iterator>
#include <memory>
#include <numeric>
#include <vector>

namespace {

using G = AllieviGrid;

QString fileInPathStu(const QString& nome) {
    return platform::PathMap::resolveFile(installPaths().PathStu, nome);
}

// The rounded number is both the key of m_letti and what the two file names are made from, so code
// that needs either must convert the cell here and not in a way of its own.
int codiceDi(const QString& codice) {
    return qRound(TrkToolsText::Str2Real(codice));
}

// The head of an archive the register reads for its languages: the header and the first records.
constexpr long long kArchiveHeadBytes = 4 * 1024;

// Text that is no number sorts before every number.
double chiaveNumerica(const QString& cella) {
    bool ok = false;
    // The user's locale is asked first and the plain form with a point is the fallback. The order
    // matters: where the point groups thousands, "1.234" sorts as 1234 and does not reach the
    // second conversion.
    const double valore = QLocale().toDouble(cella.trimmed(), &ok);
    if (ok)
        return valore;
    const double c = cella.trimmed().toDouble(&ok);
    return ok ? c : -1e300;
}

// "dd/mm/yy" as yyyymmdd, years below 30 in this century as the register's dates are read; -1 for
// anything else.
int chiaveData(const QString& cella) {
    const QStringList parti = cella.trimmed().split(QLatin1Char('/'));
    if (parti.size() != 3)
        return -1;
    bool okG = false, okM = false, okA = false;
    const int giorno = parti[0].toInt(&okG);
    const int mese = parti[1].toInt(&okM);
    int anno = parti[2].toInt(&okA);
    if (!okG || !okM || !okA)
        return -1;
    if (parti[2].size() <= 2)
        anno += anno < 30 ? 2000 : 1900;
    // Year, month and day take separate decimal places, so comparing the integers compares the
    // dates: "15/03/29" gives 20290315 and "15/03/30" gives 19300315, which sorts before it.
    return anno * 10000 + mese * 100 + giorno;
}

// The columns a student's files give.
constexpr int kColonneLette[] = {G::ColSchede, G::ColMedia, G::ColGiudizio, G::ColLinguaTesti, G::ColLinguaAudio};

// Ordina uses this to choose between number keys and text keys. The permit expiry is not listed
// because it gets its number from chiaveData instead.
bool colonnaNumerica(int colonna) {
    return colonna == G::ColRecord || colonna == G::ColCodice || colonna == G::ColSchede || colonna == G::ColMedia;
}

// The stamps of a student's two files: the archive must be there; a history may be missing both
// times (a student who never took a sheet). Stamps, not QFileInfo's times: a local time costs the
// time-zone rules at every file, thousands of times in a big school's register.
bool stessiFile(const platform::FileStamp& archivio, const platform::FileStamp& archivioPrima,
                const platform::FileStamp& storico, const platform::FileStamp& storicoPrima) {
    // Two negative sizes count as an unchanged history without asking matches. The archive has no
    // such exception on the next line, so its stamps have to match.
    const bool storicoUguale = (storico.size < 0 && storicoPrima.size < 0) || storico.matches(storicoPrima);
    return archivio.matches(archivioPrima) && storicoUguale;
}

// The memo of a reload keeps a file's stamp without its name: the name follows from the student's
// code, and thousands of students would hold each of their paths once more.
platform::FileStamp senzaNome(platform::FileStamp stamp) {
    // The stamp is taken by value, so the caller's own keeps its path. comePrima strips the fresh
    // stamps too, which leaves both sides of its comparison with an empty path.
    stamp.path.clear();
    return stamp;
}

// The copy is taken only of a list that reads as one: a damaged or emptied list must not replace
// the last good copy.
void copiaDiSicurezza(const QString& lista) {
    const QString copia = fileInPathStu(QStringLiteral("Allievi1.rec"));
    const qint64 dimensione = QFileInfo(lista).size();
    // The remainder catches a list cut in the middle of a record. An empty or absent file has size
    // 0 and passes that test, so it can be turned away by TestRec alone.
    if (!rkTools.TestRec(lista) || dimensione % REC_ALL::Size != 0) {
        WriteLog({}, 2,
                 QStringLiteral("TFormOpzioni.InitForServer() > Copia di sicurezza dell'elenco allievi non "
                                "aggiornata: elenco vuoto o danneggiato - File: ") +
                     lista + QStringLiteral(" - Dimensione: ") + QString::number(dimensione));
        return;
    }
    QFile sorgente(lista);
    QString errore;
    // When the open fails, scriviFile is not called and errore stays empty; the log line then
    // takes its reason from the source file. Either failure is only logged, so the server start
    // goes on without a new copy.
    if (!sorgente.open(QIODevice::ReadOnly) || !FileAllievi::scriviFile(copia, sorgente.readAll(), &errore))
        WriteLog({}, 2,
                 QStringLiteral("TFormOpzioni.InitForServer() > Errore durante la copia dell'elenco allievi - File: ") +
                     copia + QStringLiteral(" - Eccezione: ") + (errore.isEmpty() ? sorgente.errorString() : errore));
}

} // namespace

TSituazioneAllievi::TSituazioneAllievi() {
    // The position of a title is its column number, so the order must follow the column constants:
    // "SCHEDE" is fifth and lands in column 4. Columns after "L.AUDIO" get no title here.
    static const char* const titoli[] = {
        "RECORD",  "CODICE", "COGNOME E NOME ALLIEVO", "CHIAVE", "SCHEDE", "MEDIA", "GIUDIZIO", "CAT.PAT.", "SCAD F.R.",
        "L.TESTI", "L.AUDIO"};
    int colonna = 0;
    for (const char* titolo : titoli)
        GrAllievi.SetCell(0, colonna++, QLatin1String(titolo));
}

QString TSituazioneAllievi::TestoConteggio(int allievi) {
    if (allievi <= 0)
        return QStringLiteral("nessun allievo");
    if (allievi == 1)
        return QStringLiteral("un allievo");
    return QString::number(allievi) + QStringLiteral(" allievi");
}

bool TSituazioneAllievi::InitSituazioneAll() {
    AppOperation = opNone;
    DetailStatus = dtmNone;
    bool result = false;
    try {
        QString nomeArcStu;
        // An exception from the preparation is turned into false, so the caller sees one kind of
        // failure. The list name is dropped, and InitServer, which ReloadSituazione tests, is not
        // set here.
        result = InitForServer(nomeArcStu);
    } catch (...) {
        result = false;
    }
    WriteLog({}, 5,
             QStringLiteral("TFormOpzioni.InitSituazioneAll() > Inizializzazione server = ") +
                 logtext::trueFalse(result));
    return result;
}

bool TSituazioneAllievi::InitForServer(QString& NomeArcStu) {
    if (OperateMode != omVtScServer)
        return false;
    NomeArcStu = rkAllievi.GetFileArchivioStu(true);
    // The copy comes before the master files are tried, so it is attempted even when the server
    // then proves unusable.
    if (!NomeArcStu.isEmpty())
        copiaDiSicurezza(NomeArcStu);

    // A hook that is not set counts as a failure: the code goes on to the warning and the dialog
    // and returns false.
    if (hooks.initMasterFiles && hooks.initMasterFiles(studentSession().ModoQuiz))
        return true;

    if (hooks.showWarning)
        hooks.showWarning(QString::fromUtf8("Attenzione! Server non accessibile o percorsi non corretti."),
                          QStringLiteral("Verificare i percorsi locali e le cartelle condivise del server, poi "
                                         "cliccare su \"Check files\""));
    messages().DialogQuery(
        nullptr, pmaOk,
        {QStringLiteral("Configurazione server non valida"),
         QString::fromUtf8("Sono stati rilevati dei problemi per il funzionamento di Vantorigo come server."),
         QString::fromUtf8("Aprire le opzioni insegnante e ridefinire le impostazioni e le cartelle della modalità "
                           "server:<br>il database master, l'elenco degli argomenti e le cartelle degli allievi "
                           "devono essere presenti<br>e la cartella dei dati condivisa in lettura e scrittura."),
         QStringLiteral("[TFormOpzioni.InitForServer()]")});
    if (hooks.serverNonPreparato)
        hooks.serverNonPreparato();
    return false;
}

void TSituazioneAllievi::LoadSituazione(int SortByCol) {
    ReloadSituazione(SortByCol);
}

std::optional<bool> TSituazioneAllievi::comePrima(int riga) {
    const int numero = codiceDi(GrAllievi.Cell(riga, G::ColCodice));
    // Files that did not change since the last reload give the same cells again. The first load
    // stamps them as it reads them: a look at each file more would cost thousands in a big school.
    const auto trovato = m_letti.constFind(numero);
    // The category is compared before the stamps because it costs no look at the disk. It has to
    // match since the average and judgement are shown for a category: a student moved to another
    // one is read again even if his files are the same.
    if (trovato == m_letti.constEnd() || trovato->celle.at(kCategoriaLetta) != GrAllievi.CellView(riga, G::ColCatPat))
        return std::nullopt;
    if (!stessiFile(senzaNome(platform::FileStamp::of(GetNameArkAllievo(numero))), trovato->archivio,
                    senzaNome(platform::FileStamp::of(GetNameArkStorico(numero))), trovato->storico))
        return std::nullopt;
    for (int i = 0; i < int(std::size(kColonneLette)); ++i)
        GrAllievi.SetCell(riga, kColonneLette[i], trovato->celle.at(i).toString());
    // This may be false: an archive that could not be read and has not changed is reported again
    // without being opened. Only an empty optional sends the row to leggiAllievi.
    return trovato->linguaggiOk;
}

bool TSituazioneAllievi::mostraLetto(const DaLeggere& allievo, const LettoDaiFile* letto) {
    Letti letti;
    // Both branches leave the same result, the cells in the grid and the stamps in letti. With a
    // worker's reading the files are not read again here; without one, the two Leggi calls read
    // them and fill in the stamps.
    if (letto) {
        letti.storico = senzaNome(letto->media.stamp);
        letti.archivio = senzaNome(letto->lingue.stamp);
        rkAllievi.MostraMediaErrori(letto->media, GetNameArkStorico(allievo.numero), allievo.riga, allievo.categoria,
                                    GrAllievi);
        letti.linguaggiOk = rkAllievi.MostraLinguaggi(letto->lingue, allievo.codice, GetNameArkAllievo(allievo.numero),
                                                      allievo.riga, GrAllievi);
    } else {
        rkAllievi.LeggiMediaErrori(allievo.codice, allievo.riga, allievo.categoria, true, GrAllievi, &letti.storico);
        letti.linguaggiOk = rkAllievi.LeggiSlLinguaggi(allievo.codice, allievo.riga, GrAllievi, &letti.archivio);
        letti.storico = senzaNome(letti.storico);
        letti.archivio = senzaNome(letti.archivio);
    }
    // The cells are taken back from the grid as shown, in the order of kColonneLette, with the
    // category last at index 5. comePrima puts them back by the same positions, so a column added
    // to the array also changes the size of CelleLette and kCategoriaLetta.
    QStringList celle;
    for (int colonna : kColonneLette)
        celle << GrAllievi.Cell(allievo.riga, colonna);
    celle << allievo.categoria;
    letti.celle = CelleLette(celle);
    // The insert replaces an older entry of the same number. A student whose archive failed is
    // kept as well, with linguaggiOk false.
    m_letti.insert(allievo.numero, letti);
    return letti.linguaggiOk;
}

int TSituazioneAllievi::leggiAllievi(const std::vector<DaLeggere>& daLeggere, const QString& schedeMedia) {
    // The files of the students to read, asked of the disk ahead of their reading: with a cold
    // page cache a big school's register waits on the disk for most of its opening.
    const platform::FilesReadAhead readAhead(int(daLeggere.size()) * 2, [&daLeggere](int indice) {
        // Each student takes two consecutive indexes, archive then history: index 4 is the archive
        // of the third student and index 5 his history.
        const int numero = daLeggere[size_t(indice / 2)].numero;
        return indice % 2 == 0
                   ? platform::FilesReadAhead::File{QFile::encodeName(GetNameArkAllievo(numero)), kArchiveHeadBytes}
                   : platform::FilesReadAhead::File{QFile::encodeName(GetNameArkStorico(numero)), 0};
    });

    // Each student's files are read and parsed on the workers, many at once; what they found is
    // shown, logged and reported here, in the list's order, as one reader would. A worker that
    // failed leaves its student, and those after him, to be read here; so does a single processor,
    // where handing each student over to a worker would cost more than reading him. The workers
    // run a few hundred students ahead at most, each of them leaving what it read in the place of
    // one already shown: a big school's readings held at once cost megabytes.
    const int quanti = Lettori > 1 ? int(daLeggere.size()) : 0;
    // This is the number of result slots. With 1000 students and 256 allowed ahead there are 256
    // slots, and student 300 uses slot 44; with 100 students there are 100. It is 0 when the
    // workers are not used, and then no remainder by it is taken, because letto below is false
    // first. The lower limit of 1 keeps a zero or negative setting from having that effect while
    // workers run.
    const int avanti = std::min(quanti, std::max(1, LettureAvanti));
    const int massimo = SchedePerMediaDaOpzione(schedeMedia);
    std::vector<LettoDaiFile> letture(static_cast<size_t>(avanti));
    // Declared after letture and massimo, which its function refers to, so it is destroyed before
    // them. Moving it above them would let the slots go while the workers object still exists.
    OrderedWorkers lettori(Lettori, quanti, avanti, [&](int indice, int) {
        const int numero = daLeggere[size_t(indice)].numero;
        letture[size_t(indice % avanti)] = {LeggiMediaErroriDaFile(GetNameArkStorico(numero), massimo),
                                            LeggiLingueDelRegistro(GetNameArkAllievo(numero))};
        // An empty text stands for success: the loop below uses the slot only when waitFor gives
        // back an empty one, and otherwise has mostraLetto read the student itself.
        return QString();
    });
    int danneggiata = 0;
    for (int indice = 0; indice < int(daLeggere.size()); ++indice) {
        const DaLeggere& allievo = daLeggere[size_t(indice)];
        // The index is tested first, so waitFor is not called when quanti is 0. The wait must also
        // come before the slot is looked at, since a worker may still be writing it.
        const bool letto = indice < quanti && lettori.waitFor(indice).isEmpty();
        LettoDaiFile* lettura = letto ? &letture[size_t(indice % avanti)] : nullptr;
        // mostraLetto stands first in the condition on purpose: it must run for every student,
        // also after a damaged one was found. With the two tests swapped, the rows after the first
        // failure would stay without their cells.
        if (!mostraLetto(allievo, lettura) && danneggiata == 0)
            danneggiata = allievo.riga;
        // Student indice + avanti is read into this same slot, so it is emptied before the loop
        // moves on to the next wait. This also frees the reading as soon as it has been shown.
        if (lettura)
            *lettura = {};
    }
    return danneggiata;
}

void TSituazioneAllievi::ReloadSituazione(int SortByCol) {
    if (!InitServer)
        return;
    // The selection stays on its student when he is still in the list.
    const QString selezionato = GrAllievi.Cell(RigaSelezionata, G::ColRecord);
    // The record and the row are both noted before the grid is cut to its header below. The record
    // finds the student again; the row is the fallback when he is gone.
    const int rigaPrima = RigaSelezionata;
    int prima = 0;
    ColoriErrore = false;

    // A list that has gone shows no student of an earlier load.
    GrAllievi.SetRowCount(1);
    // A negative result counts as no students. The row count set next is one more than the
    // students because row 0 holds the titles.
    const int allievi = qMax(rkAllievi.CaricaAllieviInGriglia(GrAllievi), 0);
    GrAllievi.SetRowCount(allievi + 1);

    const QString schedeMedia = Opzioni.Param_EBase.GetParameter(QStringLiteral("PResultDomXpagGrph"));
    // Cells read for another number of sheets in the average are of no use.
    if (schedeMedia != m_schedeMediaLette) {
        m_letti.clear();
        m_schedeMediaLette = schedeMedia;
    }
    int danneggiata = 0;
    // Keeps the lowest damaged row whatever the order of the calls. Remembered rows are judged in
    // the loop and freshly read ones after it, so row 7 may be noted first and row 3 must still
    // replace it. Row 0, which leggiAllievi returns when nothing failed, is ignored.
    const auto segnaDanneggiata = [&](int riga, bool letta) {
        if (!letta && riga > 0 && (danneggiata == 0 || riga < danneggiata))
            danneggiata = riga;
    };
    std::vector<DaLeggere> daLeggere;
    for (int riga = 1; riga < GrAllievi.RowCount(); ++riga) {
        if (!selezionato.isEmpty() && GrAllievi.Cell(riga, G::ColRecord) == selezionato)
            prima = riga;
        const QString codice = GrAllievi.Cell(riga, G::ColCodice);
        // A row without a code has no file names to look for, so it keeps just what the list gave.
        // The selection is matched before this test, so such a row can still be selected.
        if (codice.isEmpty())
            continue;
        // The condition tests whether there is an answer, not what it is: a remembered failure
        // also enters here, is noted, and is not read again.
        if (const std::optional<bool> letta = comePrima(riga)) {
            segnaDanneggiata(riga, *letta);
            continue;
        }
        const int numero = codiceDi(codice);
        daLeggere.push_back({riga, numero, codice, GrAllievi.Cell(riga, G::ColCatPat)});
    }

    segnaDanneggiata(leggiAllievi(daLeggere, schedeMedia), false);

    const int ultima = qMax(1, GrAllievi.RowCount() - 1);
    // A damaged student wins, then the student selected before, then the old row number. The
    // limits keep the result between 1 and the last row: with 10 students left, old row 12 becomes
    // 10, and an empty list gives 1. It is set before Ordina, which takes from it the student to
    // follow.
    RigaSelezionata = qBound(1, danneggiata > 0 ? danneggiata : (prima > 0 ? prima : rigaPrima), ultima);
    // Sorting happens only when no student is damaged. Otherwise the rows stay as loaded, and
    // danneggiata still points at his row when his name is read below.
    if (danneggiata == 0) {
        if (SortByCol >= 0 && SortByCol < NumColonne)
            SortingByCol = SortByCol;
        Ordina(SortingByCol);
        // A student no longer in the list leaves the selection on the row it was on.
        if (prima == 0)
            RigaSelezionata = qBound(1, rigaPrima, ultima);
        Caption = QStringLiteral("Elenco allievi: ") + TestoConteggio(allievi) + QStringLiteral(" in totale");
        SwithDettaglio(dtmDetail);
    } else {
        Caption = QStringLiteral("ATTENZIONE: Errore durante il caricamento degli allievi!");
        ColoriErrore = true;
        PlayBeep(1);
        SwithDettaglio(dtmDetail);
        // Written after SwithDettaglio, which sets DetailCaption to the ordinary name and code;
        // the other way round the notice would be lost.
        DetailCaption = QStringLiteral("L'allievo ") + GrAllievi.Cell(danneggiata, G::ColCognome) + QLatin1Char(' ') +
                        GrAllievi.Cell(danneggiata, G::ColNome) + QStringLiteral(" - ") +
                        GrAllievi.Cell(danneggiata, G::ColCodice) +
                        QString::fromUtf8(" è danneggiato! Si consiglia di azzerargli le statistiche.");
    }
    if (hooks.changed)
        hooks.changed();
}

void TSituazioneAllievi::Ordina(int colonna) {
    if (colonna < 0 || colonna >= NumColonne)
        return;
    const int righe = GrAllievi.RowCount();
    const QString selezionato = RigaSelezionata < righe ? GrAllievi.Cell(RigaSelezionata, G::ColRecord) : QString();
    // Each row's key is made once, not at each of the sort's comparisons: a big school's list
    // would make its lowered texts and numbers hundreds of thousands of times.
    std::vector<double> numeri;
    QStringList testi;
    for (int r = 1; r < righe; ++r) {
        const QString cella = GrAllievi.Cell(r, colonna);
        // The column is the same for all rows, so just one of the two lists is filled. Its index
        // is the row minus 1, the same numbering that ordine starts with.
        if (colonnaNumerica(colonna))
            numeri.push_back(chiaveNumerica(cella));
        else if (colonna == G::ColScadFr)
            numeri.push_back(chiaveData(cella));
        else
            testi << cella.toLower();
    }
    // Counts on the title row being there: with righe at 1 the vector is empty, and the sort and
    // the loop after it have nothing to do.
    std::vector<int> ordine(size_t(righe - 1));
    std::iota(ordine.begin(), ordine.end(), 0);
    std::stable_sort(ordine.begin(), ordine.end(), [&](int a, int b) {
        // A filled numeri means a number or date column. Dates as yyyymmdd fit exactly in a
        // double, so they compare without rounding.
        if (!numeri.empty())
            return numeri[a] < numeri[b];
        return QString::localeAwareCompare(testi.at(a), testi.at(b)) < 0;
    });
    // Turns the sorted indexes into old row numbers, one for each new position. Keys 30, 10, 20
    // sort to 1, 2, 0 and become 2, 3, 1; a selection on old row 3 moves to row 2. The grid must
    // not be reordered before the loop ends, since CellView still reads the old positions.
    for (size_t posizione = 0; posizione < ordine.size(); ++posizione) {
        ordine[posizione] += 1; // the grid's rows count from 1
        // The selection stays on its student.
        if (!selezionato.isEmpty() && GrAllievi.CellView(ordine[posizione], G::ColRecord) == selezionato)
            RigaSelezionata = int(posizione) + 1;
    }
    GrAllievi.Riordina(ordine);
}

std::optional<TSituazioneAllievi::TCella> TSituazioneAllievi::Search(const QString& Text, bool Indietro) const {
    if (Text.isEmpty())
        return std::nullopt;
    std::optional<TCella> trovata;
    // Starts below the titles and takes no account of the selection, so the same text gives the
    // same cell each time. With matches at row 2 column 5 and row 4 column 1, the result is row 4,
    // or row 2 with Indietro.
    for (int r = 1; r < GrAllievi.RowCount(); ++r) {
        for (int c = 0; c < NumColonne; ++c) {
            if (!GrAllievi.CellView(r, c).contains(Text, Qt::CaseInsensitive))
                continue;
            // Going back, the search ends on the first cell; going forward on the last.
            if (Indietro)
                return TCella{r, c};
            trovata = TCella{r, c};
        }
    }
    return trovata;
}

bool TSituazioneAllievi::OperazioniAttive(TAppOperation OpConsentita) {
    if (AppOperation == opNone || AppOperation == OpConsentita)
        return false;
    messages().MessaggioAvviso(pmaCenter,
                               QStringLiteral("Una precedente operazione in corso (") + enumName(AppOperation) +
                                   QStringLiteral(") impedisce di<br>effettuare la funzione selezionata, attendere "
                                                  "qualche istante..."),
                               -2000, false);
    return true;
}

// TbOk is left as it is, and the two Pp entries are not touched: they follow when
// AggiornaComandiSitua runs. The stick command also needs its hook, so it stays off without one
// whatever Switch says.
void TSituazioneAllievi::EnableKeysSitua(bool Switch) {
    Comandi.TbSearch = Switch;
    Comandi.TbRefresh = Switch;
    Comandi.TbGraph = Switch;
    Comandi.TbPrint = Switch;
    Comandi.BottoniFinestra = Switch;
    Comandi.TbDel = Switch;
    Comandi.TbReset = Switch;
    Comandi.TbMod = Switch;
    Comandi.TbAdd = Switch;
    Comandi.BtKey = Switch && static_cast<bool>(hooks.mostraChiavette);
}

void TSituazioneAllievi::AggiornaComandiSitua() {
    Comandi.PpVisualizzaRisultati = Comandi.TbGraph;
    // Replaces the value EnableKeysSitua gave to TbPrint, so this method has to run after that
    // one, as SwithDettaglio does.
    Comandi.TbPrint = GrAllievi.RowCount() > 0;
    Comandi.PpStampaElenco = Comandi.TbPrint;
}

void TSituazioneAllievi::SelezionaRiga(int riga) {
    // A row outside the list, the title row and the row already selected change nothing, so
    // choosing the same row again does not rebuild the panel or replace a damage notice in it.
    if (riga < 1 || riga >= GrAllievi.RowCount() || riga == RigaSelezionata)
        return;
    RigaSelezionata = riga;
    SwithDettaglio(dtmDetail);
}

void TSituazioneAllievi::SwithDettaglio(TDetailmode DetailMode) {
    if (OperazioniAttive(opArkedit))
        return;
    if (DetailMode != dtmDetail)
        return; // editing and inserting open through TModificaAllievo
    const int r = RigaSelezionata;
    const auto cella = [&](int colonna) { return GrAllievi.Cell(r, colonna); };
    DetailCaption = cella(G::ColCognomeNome) + QStringLiteral(" - ") + cella(G::ColCodice);
    if (StatoDebug != 0)
        DetailCaption += QStringLiteral(" [Rec. ") + cella(G::ColRecord) + QLatin1Char(']');

    // The address grows from the cells that are filled, each bringing its own separator: "Via
    // Roma", "12", "00100", "Roma" and "RM" give "Via Roma, 12 - 00100 Roma (RM) ". Without street
    // and number the leading dash is left out.
    QString testo = cella(G::ColIndirizzo);
    if (!cella(G::ColNumCiv).isEmpty())
        testo += QStringLiteral(", ") + cella(G::ColNumCiv);
    if (!testo.isEmpty())
        testo += QStringLiteral(" - ");
    if (!cella(G::ColCap).isEmpty())
        testo += cella(G::ColCap) + QLatin1Char(' ');
    if (!cella(G::ColLocalita).isEmpty())
        testo += cella(G::ColLocalita) + QLatin1Char(' ');
    if (!cella(G::ColProv).isEmpty())
        testo += QLatin1Char('(') + cella(G::ColProv) + QStringLiteral(") ");
    // Puts a dash before the telephone or the notes unless the text is empty or already ends with
    // one. An address with just a street ends in " - ", and a second dash would otherwise follow
    // it.
    const auto separa = [&] {
        if (!testo.isEmpty() && !testo.endsWith(QStringLiteral("- ")))
            testo += QStringLiteral(" - ");
    };
    if (!cella(G::ColTelefono).isEmpty()) {
        separa();
        testo += QStringLiteral("<FONT color=\"#3A4D2B\"> Telefono: ") + cella(G::ColTelefono).toHtmlEscaped() +
                 QStringLiteral(" </FONT>");
    }
    if (!cella(G::ColNote).isEmpty()) {
        separa();
        testo += QStringLiteral("Note: ") + cella(G::ColNote).toHtmlEscaped();
    }
    DetailHtml = testo;
    // The guard at the top let through just opNone and opArkedit, so this ends an edit and cannot
    // cancel another operation. Until it is done, OperazioniAttive would hold back other
    // operations.
    if (AppOperation == opArkedit)
        AppOperation = opNone;
    DetailStatus = dtmDetail;
    EnableKeysSitua(true);
    AggiornaComandiSitua();
}

TTastoSitua TSituazioneAllievi::KeyPressSitua(int key) const {
    switch (key) {
    case Qt::Key_Escape:
        // Escape leaves the register when no student is being edited or inserted, and drops the
        // edit otherwise.
        return {DetailStatus == dtmDetail || DetailStatus == dtmNone ? TComandoSitua::Annulla
                                                                     : TComandoSitua::AnnullaModifica,
                true};
    case Qt::Key_Return:
    case Qt::Key_Enter:
        if (DetailStatus != dtmDetail && Comandi.TbOk)
            return {TComandoSitua::ConfermaModifica, true};
        // Also reached while editing with TbOk off; the command is then Nessuno. Enter is still
        // marked as consumed, so it stops here even when it does nothing, unlike Space, plus and
        // minus.
        return {DetailStatus == dtmDetail && Comandi.TbMod ? TComandoSitua::Modifica : TComandoSitua::Nessuno, true};
    case Qt::Key_Space:
        return {Comandi.TbGraph ? TComandoSitua::Risultati : TComandoSitua::Nessuno, false};
    case Qt::Key_Plus:
        return {Comandi.TbAdd ? TComandoSitua::Nuovo : TComandoSitua::Nessuno, false};
    case Qt::Key_Minus:
        return {Comandi.TbDel ? TComandoSitua::Elimina : TComandoSitua::Nessuno, false};
    default:
        return {};
    }
}

TComandoSitua TSituazioneAllievi::KeyUpSitua(int key) const {
    // The table is built at each call because it copies the current command flags. Made static, it
    // would keep those of the first key pressed.
    const std::pair<int, std::pair<bool, TComandoSitua>> tasti[] = {
        {Qt::Key_F12, {Comandi.TbReset, TComandoSitua::Reset}},
        {Qt::Key_F11, {Comandi.TbPrint, TComandoSitua::Stampa}},
        {Qt::Key_F3, {Comandi.TbSearch, TComandoSitua::Ricerca}},
        {Qt::Key_F5, {Comandi.TbRefresh, TComandoSitua::Aggiorna}},
        {Qt::Key_F4, {Comandi.BtKey, TComandoSitua::Chiavette}},
    };
    for (const auto& [tasto, comando] : tasti)
        if (tasto == key)
            return comando.first ? comando.second : TComandoSitua::Nessuno;
    return TComandoSitua::Nessuno;
}

void TSituazioneAllievi::TbGraphClick() {
    const int r = RigaSelezionata;
    VisualizzaRisultati(GrAllievi.Cell(r, G::ColCodice), GrAllievi.Cell(r, G::ColCognome),
                        GrAllievi.Cell(r, G::ColNome), GrAllievi.Cell(r, G::ColScadFr),
                        GrAllievi.Cell(r, G::ColCatPat));
}

bool TSituazioneAllievi::BtKeyClick() {
    const int r = RigaSelezionata;
    if (!hooks.mostraChiavette || r < 1 || r >= GrAllievi.RowCount())
        return false;
    // Text that is no number converts to 0. A value outside the range from liItaliano to liSloveno
    // is not cast but replaced by Italian, so the hook gets a language within that range.
    const int lingua = GrAllievi.Cell(r, G::ColLinguaTesti).toInt();
    return hooks.mostraChiavette(GrAllievi.Cell(r, G::ColCodice), GrAllievi.Cell(r, G::ColCognome),
                                 GrAllievi.Cell(r, G::ColNome), GrAllievi.Cell(r, G::ColCatPat),
                                 lingua >= liItaliano && lingua <= liSloveno ? static_cast<TLinguaggioId>(lingua)
                                                                             : liItaliano);
}

void TSituazioneAllievi::VisualizzaRisultati(const QString& KAllievo, const QString& CAllievo, const QString& NAllievo,
                                             const QString& DAllievo, const QString& PAllievo) {
    const WaitCursor attesa;
    const int codice = codiceDi(KAllievo);
    const QString nomeArchivio = GetNameArkAllievo(codice);
    const QString nomeStorico = GetNameArkStorico(codice);
    auto archivio = std::make_unique<ClientDataSet>();
    auto storico = std::make_unique<ClientDataSet>();

    const auto apri = [&](ClientDataSet& dati, const QString& nome, const QString& cosa) {
        // A file that is not there is no error: the data set stays closed and nothing is said. A
        // file that is there but fails to load is logged and shown, and the method goes on to the
        // checks below.
        if (!QFileInfo(nome).isFile() || dati.LoadFromFile(nome))
            return;
        WriteLog({}, 2,
                 QStringLiteral("TFormOpzioni.TbGraphClick() > Errore di apertura del database ") + cosa +
                     QStringLiteral(" dell'allievo: ") + KAllievo + QStringLiteral(" Eccezione - ") +
                     dati.ErrorString());
        messages().vTShowMessage(nullptr, {QString::fromUtf8("È avvenuto un errore durante l'apertura del database ") +
                                               cosa + QStringLiteral(" dell'allievo."),
                                           QStringLiteral("TFormOpzioni.TbGraphClick() - Allievo: ") + KAllievo +
                                               QStringLiteral(" - ") + dati.ErrorString()});
    };
    apri(*archivio, nomeArchivio, QStringLiteral("delle domande"));
    apri(*storico, nomeStorico, QStringLiteral("storico schede"));
    // The archive is required and must hold records. A history that is missing or could not be
    // loaded does not stop the window; the hook then gets a null pointer for it.
    if (!archivio->Active() || archivio->IsEmpty())
        return;

    // The results window speaks of this student; the logged-in one is back on every way out.
    struct Ripristino {
        // The member initialisers copy the session when ripristino is created, so it must stand
        // before the assignments below. The destructor puts both values back on a normal return
        // and also when an exception that is not caught here passes through.
        TModalitaQuiz modo = studentSession().ModoQuiz;
        TInfoCustomAllievo info = studentSession().InfoCustomAllievo;
        ~Ripristino() {
            studentSession().ModoQuiz = modo;
            studentSession().InfoCustomAllievo = info;
        }
    } ripristino;
    studentSession().InfoCustomAllievo.Cogn_Allievo = CAllievo;
    studentSession().InfoCustomAllievo.Nome_Allievo = NAllievo;
    QDateTime scadenza;
    // The expiry is read with the user's locale settings; text that does not convert gives
    // DataNulla, so the logged-in student's date does not remain in place.
    studentSession().InfoCustomAllievo.DtScadenzaFR =
        TryStrToDate(DAllievo, scadenza, FormatSettingsFromLocale(QLocale())) ? scadenza : DataNulla;
    // The mode is written twice, in the session and in the student's details, so that both
    // describe the student shown.
    studentSession().ModoQuiz = ModalitaDaCodice(PAllievo);
    studentSession().InfoCustomAllievo.ModalitaQuiz = studentSession().ModoQuiz;
    try {
        // Both data sets belong to this method and are freed when it returns, so the hook must be
        // finished with the pointers by the time it comes back.
        if (hooks.mostraRisultati)
            hooks.mostraRisultati(archivio.get(), storico->Active() ? storico.get() : nullptr);
    } catch (const std::exception& e) {
        const QString causa = QString::fromUtf8(e.what());
        WriteLog({}, 2,
                 QStringLiteral("TFormOpzioni.TbGraphClick() > Errore di apertura della finestra risultati. - "
                                "Allievo: ") +
                     KAllievo + QStringLiteral(" Eccezione - ") + causa);
        messages().vTShowMessage(nullptr, {QString::fromUtf8("È avvenuto un errore durante l'apertura della finestra "
                                                             "dei risultati"),
                                           QStringLiteral("TFormOpzioni.TbGraphClick() - Allievo: ") + KAllievo +
                                               QStringLiteral(" - ") + causa});
    }
}
