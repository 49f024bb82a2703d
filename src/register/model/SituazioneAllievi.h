#pragma once

#include "core/Vocabulary.h"
#include "platform/FileStamp.h"
#include "platform/OrderedWorkers.h"
#include "students/AllieviGrid.h"
#include "students/CompactCells.h"
#include "students/LetturaAllievoRegistro.h"

#include <QDateTime>
#include <QHash>
#include <QString>

#include <functional>
#include <optional>
#include <vector>

class ClientDataSet;

// State of the register's detail panel.
enum TDetailmode { dtmNone, dtmDetail, dtmEditing, dtmInsert };

// What a key or a button of the register asks the window to do.
enum class TComandoSitua {
    Nessuno,
    Annulla,          // the options window's "Annulla"
    AnnullaModifica,  // drop the student being edited
    ConfermaModifica, // save the student being edited
    Modifica,
    Nuovo,
    Elimina,
    Risultati,
    Reset,
    Stampa,
    Ricerca,
    Aggiorna,
    Chiavette,
};

// A key of the register page: the command it gives and whether the key stops there.
struct TTastoSitua {
    TComandoSitua comando = TComandoSitua::Nessuno;
    bool consumato = false;
};

// Which commands of the register page can be used now.
struct TComandiSitua {
    bool TbSearch = false;
    bool TbRefresh = false;
    bool TbMod = false;
    bool TbAdd = false;
    bool TbDel = false;
    bool TbGraph = false;
    bool TbReset = false;
    bool TbPrint = false;
    bool BtKey = false;
    bool TbOk = false;
    bool BottoniFinestra = false; // "OK", "Annulla" and "USCITA dal PROGRAMMA" of the window
    bool PpVisualizzaRisultati = false;
    bool PpStampaElenco = false;
};

// The teacher's register of students on a school server, without its window: the table of the
// students list with each student's sheets, average, judgement and languages, its caption, the
// row to select, sorting, search, the keys of the page and the guard between long operations.
class TSituazioneAllievi {
public:
    struct Hooks {
        // The master, topic list and book of a quiz mode (none is loaded when empty).
        std::function<bool(TModalitaQuiz mode)> initMasterFiles;
        // The options window's warning under the operating mode.
        std::function<void(const QString& text, const QString& hint)> showWarning;
        // The server could not be prepared: the login window must stop taking the focus back.
        std::function<void()> serverNonPreparato;
        // Shows the results window on a student's archive and history (entry context 3).
        std::function<void(ClientDataSet* archivio, ClientDataSet* storico)> mostraRisultati;
        // After every load: the window shows the caption, the selection and its colours again.
        std::function<void()> changed;
        // Opens the stick window for a student (code, surname, name, category, language).
        std::function<bool(const QString& K, const QString& C, const QString& N, const QString& P, TLinguaggioId L)>
            mostraChiavette;
    };
    Hooks hooks;

    static constexpr int NumColonne = AllieviGrid::NumColonne;

    TSituazioneAllievi();

    AllieviGrid GrAllievi;
    bool InitServer = false;
    TDetailmode DetailStatus = dtmDetail;
    int SortingByCol = AllieviGrid::ColCognomeNome;
    // Threads that read the students' files; with one, the window's thread reads them itself.
    int Lettori = OrderedWorkers::defaultCount();
    // How many students the threads may read ahead of the one shown: enough to keep every
    // processor busy while the window's thread shows one.
    int LettureAvanti = 256;

    // The list panel's caption, the selected row (from 1), whether the selection shows the error
    // colours, and the detail panel's caption and text.
    QString Caption;
    int RigaSelezionata = 1;
    bool ColoriErrore = false;
    QString DetailCaption;
    QString DetailHtml;
    TComandiSitua Comandi;

    bool InitSituazioneAll();
    // The safety copy of the students list and the master files of the current mode; a warning and
    // a dialog when the server cannot work. NomeArcStu: the students list, empty when missing.
    bool InitForServer(QString& NomeArcStu);
    // SortByCol 0..20 becomes the sort column; any other value keeps it.
    void LoadSituazione(int SortByCol);
    void ReloadSituazione(int SortByCol);
    // Sorts the rows by a column: numbers for the record, code, sheets and average, dates for the
    // permit expiry, text otherwise. Equal keys keep their order.
    void Ordina(int colonna);

    struct TCella {
        int riga = 0; // from 1
        int colonna = 0;
    };
    // The cell the search ends on: the last cell holding Text in reading order, the first one with
    // Indietro. Every column counts, hidden ones too; the text is matched literally, ignoring case.
    std::optional<TCella> Search(const QString& Text, bool Indietro) const;

    // True (the caller does nothing) when an operation other than OpConsentita is running; a
    // notice then says which one.
    bool OperazioniAttive(TAppOperation OpConsentita);
    void EnableKeysSitua(bool Switch);
    void AggiornaComandiSitua();
    // The detail panel collapsed on the selected row.
    void SwithDettaglio(TDetailmode DetailMode);
    void SelezionaRiga(int riga);

    TTastoSitua KeyPressSitua(int key) const;
    TComandoSitua KeyUpSitua(int key) const;

    // The results window on a student's archive and history, with that student's name, permit
    // expiry and licence kind for its duration.
    void VisualizzaRisultati(const QString& KAllievo, const QString& CAllievo, const QString& NAllievo,
                             const QString& DAllievo, const QString& PAllievo);
    // The selected row's student.
    void TbGraphClick();
    // The stick window for the selected row's student.
    bool BtKeyClick();

    // "nessun allievo", "un allievo", "<n> allievi".
    static QString TestoConteggio(int allievi);

private:
    // The cells of columns 4, 5, 6, 9 and 10, then the category they were read for.
    using CelleLette = CompactCells<6>;
    static constexpr int kCategoriaLetta = 5;
    // What the last reload read from one student's files, kept while both files stay the same;
    // the stamps without the files' names, which follow from the student's number.
    struct Letti {
        platform::FileStamp archivio;
        platform::FileStamp storico;
        CelleLette celle;
        bool linguaggiOk = false;
    };
    // A student to read: his row, number, code and category. The names of his files are made where
    // they are used: a big school's names made at once would be held for the whole reading.
    struct DaLeggere {
        int riga = 0;
        int numero = 0;
        QString codice;
        QString categoria;
    };
    struct LettoDaiFile {
        MediaErroriLetta media;
        LingueLette lingue;
    };
    // The row's read cells again when its files and settings are as at the last reload, and
    // whether its archive was read then; nothing when it must be read again.
    std::optional<bool> comePrima(int riga);
    // Shows what was read of a student (read here when `letto` is null) and keeps it for the next
    // reload; whether his archive was read.
    bool mostraLetto(const DaLeggere& allievo, const LettoDaiFile* letto);
    // Reads, shows and keeps the students given, in their order; the first one whose archive could
    // not be read (his row), or 0.
    int leggiAllievi(const std::vector<DaLeggere>& daLeggere, const QString& schedeMedia);

    // By the students' numbers, all read with one number of sheets for the average.
    QHash<int, Letti> m_letti;
    QString m_schedeMediaLette;
};
