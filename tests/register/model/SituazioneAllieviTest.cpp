/*
 * Checks the model behind the student register against files on disk, reading back the grid, the
 * detail line, the dialogs and the log. A typical test writes a student list with its archives and
 * histories, damages or changes some of them, loads or reloads, and compares whole columns.
 * Student rows count from 1 because row 0 is the header, and a reload with -1 keeps the sort
 * column in force. Global modes, hooks and scripted answers have to be set before the call under
 * test. The long last test compares loading on several threads with a plain reading of the same
 * files, student by student.
 */
#include "RegisterFixture.h"

#include "core/InstallPaths.h"
#include "core/StudentSession.h"
#include "dataset/ClientDataSet.h"
#include "students/Allievi.h"
#include "support/FakeStudentArchiveService.h"

#include <stdexcept>

namespace {

using G = AllieviGrid;

// The file order, 0003, 0001, 0002, matches neither the order by code nor the order by name, so a
// sort that did nothing would be noticed. The inner list holds the errors of each sheet: its
// length gives the sheet count (2, none, 5), and an empty list must show as "-" and not as 0.
const QList<RegisterTest::Student> kTre = {
    {"0003", "Verdi", "Anna", "B", {1, 3}, "01/02/27"},
    {"0001", "Rossi", "Mario", "AM", {}, "15/06/26"},
    {"0002", "Bianchi", "Luca", "B", {0, 0, 2, 10, 12}, ""},
};

} // namespace

TEST_F(RegisterTest, CaptionCountsTheStudents) {
    // The flag tells a list file that is missing from one that is there without students: both
    // must give the same caption. One student has its own singular wording, and the number appears
    // only from there on.
    const struct {
        QList<Student> students;
        bool list;
        QString caption;
    } cases[] = {
        {{}, false, "Elenco allievi: nessun allievo in totale"},
        {{}, true, "Elenco allievi: nessun allievo in totale"},
        {{kTre[0]}, true, "Elenco allievi: un allievo in totale"},
        {kTre, true, "Elenco allievi: 3 allievi in totale"},
    };
    for (const auto& c : cases) {
        // Removed at the start of each case, otherwise the list written by one case would still be
        // there for the next one that wants it missing.
        QFile::remove(listFile());
        if (c.list)
            writeStudents(c.students);
        situa.LoadSituazione(2);
        EXPECT_EQ(situa.Caption, c.caption);
        // One row more than the students, for the header: an empty register still has one row.
        EXPECT_EQ(situa.GrAllievi.RowCount(), c.students.size() + 1);
        EXPECT_FALSE(situa.ColoriErrore);
    }
    // Checked once after the whole loop: even a missing list file is no reason to open a dialog.
    EXPECT_TRUE(script.shownDialogs().isEmpty());
}

TEST_F(RegisterTest, LoadSortsByNameAndFillsSheetsAverageAndLanguages) {
    writeStudents(kTre);
    situa.LoadSituazione(2);
    // The argument 2 of the load is the sort column, and here it orders the rows by surname and
    // name. The position of a student in the lists below follows from that: Bianchi, Rossi, Verdi.
    EXPECT_EQ(column(G::ColCognomeNome), QStringList({"BIANCHI LUCA", "ROSSI MARIO", "VERDI ANNA"}));
    EXPECT_EQ(column(G::ColSchede), QStringList({"5", "-", "2"}));
    // The middle row is Rossi, who has no sheets and so cannot be given a judgement.
    EXPECT_EQ(column(G::ColGiudizio).at(1), "Non valutabile");
    EXPECT_EQ(column(G::ColLinguaTesti), QStringList({"0", "0", "0"}));
    EXPECT_EQ(situa.SortingByCol, 2);
    EXPECT_EQ(situa.DetailStatus, dtmDetail);
    // After a load the detail follows the first row of the sorted grid, not the first student of
    // the file, who would be Verdi.
    EXPECT_EQ(situa.DetailCaption, "BIANCHI LUCA - 0002");
    EXPECT_EQ(situa.DetailHtml, "Via Roma - Note: nota bianchi");

    // Numbers, dates and "-" each in their order; -1 keeps the sort column.
    situa.ReloadSituazione(G::ColSchede);
    EXPECT_EQ(column(G::ColCodice), QStringList({"0001", "0003", "0002"}));
    situa.ReloadSituazione(G::ColScadFr);
    // As dates the order is none, 15/06/26, 01/02/27. Compared as text, 01/02/27 would come before
    // 15/06/26 and put 0003 ahead of 0001.
    EXPECT_EQ(column(G::ColCodice), QStringList({"0002", "0001", "0003"}));
    situa.ReloadSituazione(-1);
    EXPECT_EQ(situa.SortingByCol, G::ColScadFr);
    situa.ReloadSituazione(G::ColMedia);
    // Verdi's errors 1 and 3 have a mean of 2, Bianchi's 0, 0, 2, 10 and 12 a mean of 24 / 5 =
    // 4.8. Rossi has no mean and goes first, as with the sheets.
    EXPECT_EQ(column(G::ColCodice), QStringList({"0001", "0003", "0002"}));
}

TEST_F(RegisterTest, ALoadAndASortTellTheViewsOfWholeRowsNotOfEachCell) {
    writeStudents(kTre);
    int notices = 0;
    // Connected before the load, so that the count takes in both the load and the sort that
    // follows.
    QObject::connect(&situa.GrAllievi, &QAbstractItemModel::dataChanged, [&] { ++notices; });
    situa.LoadSituazione(2);
    situa.Ordina(G::ColCodice);
    // A cell at a time, a big school's register kept its views busy with hundreds of thousands.
    EXPECT_LT(notices, kTre.size() * G::NumColonne);
    // Few notices would be worth little if rows were mixed up on the way, so the content is
    // compared after the sort too: the sheet counts must have moved together with their codes.
    EXPECT_EQ(column(G::ColCodice), QStringList({"0001", "0002", "0003"}));
    EXPECT_EQ(column(G::ColSchede), QStringList({"-", "5", "2"}));
    // Read through the model index as a view does. These rows count from 0 without the header, so
    // index 2 is the third student, who is row 3 for Cell and SelezionaRiga.
    EXPECT_EQ(situa.GrAllievi.index(2, G::ColCognomeNome).data().toString(), "VERDI ANNA");
}

TEST_F(RegisterTest, DamagedArchiveIsSelectedInErrorColoursAndNamed) {
    writeStudents(kTre);
    // Only the archive of student 1 is spoiled; the list and the histories stay readable, so the
    // three students still appear.
    writeFile(GetNameArkAllievo(1), QByteArray("not a data packet"));
    // Set to something other than the 2 passed to the load. Without this the check further down
    // could not tell a sort column left alone from one that was taken.
    situa.SortingByCol = G::ColCodice;
    situa.LoadSituazione(2);

    EXPECT_EQ(situa.Caption, "ATTENZIONE: Errore durante il caricamento degli allievi!");
    EXPECT_TRUE(situa.ColoriErrore);
    // The list stays in file order, and the sort column is not taken.
    EXPECT_EQ(column(G::ColCodice), QStringList({"0003", "0001", "0002"}));
    EXPECT_EQ(situa.SortingByCol, G::ColCodice);
    // Student 0001 is second in the file, and with the sort left out that is also its grid row.
    EXPECT_EQ(situa.RigaSelezionata, 2);
    EXPECT_EQ(
        situa.DetailCaption,
        QString::fromUtf8("L'allievo ROSSI MARIO - 0001 è danneggiato! Si consiglia di azzerargli le statistiche."));

    // Repaired, the list is sorted again.
    FakeStudentArchiveService::writeArchive(GetNameArkAllievo(1));
    // The -1 now applies the column that the failed load had left in place, the code, and the rows
    // come out as 0001, 0002, 0003.
    situa.ReloadSituazione(-1);
    EXPECT_FALSE(situa.ColoriErrore);
    EXPECT_EQ(column(G::ColCodice), QStringList({"0001", "0002", "0003"}));
}

TEST_F(RegisterTest, ReloadReadsAgainOnlyWhatChanged) {
    writeStudents(kTre);
    situa.LoadSituazione(G::ColCodice);
    EXPECT_EQ(column(G::ColSchede), QStringList({"-", "5", "2"}));
    // A new sheet for one student shows at the next reload; the selection stays on its student.
    situa.SelezionaRiga(3);
    // Verdi goes from two sheets to three, while the other two histories are not touched. The code
    // order stays the same, so the selected row 3 must still be the same student after the reload.
    FakeStudentArchiveService::writeHistory(GetNameArkStorico(3), {1, 3, 4});
    situa.ReloadSituazione(-1);
    EXPECT_EQ(column(G::ColSchede), QStringList({"-", "5", "3"}));
    EXPECT_EQ(situa.RigaSelezionata, 3);
    // A history that went missing counts as none.
    QFile::remove(GetNameArkStorico(2));
    situa.ReloadSituazione(-1);
    // Bianchi falls from 5 sheets to "-", and Verdi keeps the 3 from the reload before.
    EXPECT_EQ(column(G::ColSchede), QStringList({"-", "-", "3"}));
}

// Sorted by name, the rows are Bianchi 1, Rossi 2 and Verdi 3. A text that occurs in the notes of
// all of them, like "nota", therefore ends on row 3 going forward and on row 1 going back; within
// one row the same rule picks the last or the first matching column. Upper and lower case make no
// difference, and an empty text finds nothing.
TEST_F(RegisterTest, SearchEndsOnTheLastHitOrTheFirstGoingBack) {
    writeStudents(kTre);
    situa.LoadSituazione(2);
    const struct {
        QString text;
        bool back;
        std::optional<std::pair<int, int>> cell;
    } cases[] = {
        {"ROSSI", false, std::pair{2, G::ColCognome}}, // hidden columns count; the last hit wins
        {"ross", true, std::pair{2, G::ColCognomeNome}},
        {"nota", false, std::pair{3, G::ColNote}},
        {"nota", true, std::pair{1, G::ColNote}},
        {"via roma", false, std::pair{3, G::ColIndirizzo}},
        {"via roma", true, std::pair{1, G::ColIndirizzo}},
        {"0002", false, std::pair{1, G::ColCodice}},
        {"*", false, std::nullopt}, // literally, never a pattern
        {"[a", false, std::nullopt},
        {"Neri", false, std::nullopt},
        {"", false, std::nullopt},
    };
    for (const auto& c : cases) {
        const auto found = situa.Search(c.text, c.back);
        // An ASSERT and not an EXPECT, because the lines below dereference the expected cell: a
        // hit where none is expected must stop the test here.
        ASSERT_EQ(found.has_value(), c.cell.has_value()) << c.text.toStdString();
        if (found) {
            EXPECT_EQ(found->riga, c.cell->first) << c.text.toStdString();
            EXPECT_EQ(found->colonna, c.cell->second) << c.text.toStdString();
        }
    }
}

TEST_F(RegisterTest, OperationsExcludeEachOther) {
    // The table pairs the operation under way with the one the caller lets through. Nothing
    // running never blocks, and neither does the very operation that is allowed; anything else
    // does. The result is true when blocked, not when free to go on.
    const struct {
        TAppOperation running;
        TAppOperation allowed;
        bool blocked;
    } cases[] = {
        {opNone, opNone, false},       {opNone, opBackup, false},   {opBackup, opBackup, false},
        {opBackup, opNone, true},      {opArkedit, opBackup, true}, {opUpdate, opArkedit, true},
        {opArkedit, opArkedit, false},
    };
    for (const auto& c : cases) {
        AppOperation = c.running;
        // The dialogs add up over the loop, so each call is judged by the difference: one box when
        // blocked, none otherwise.
        const qsizetype before = script.shownDialogs().size();
        EXPECT_EQ(situa.OperazioniAttive(c.allowed), c.blocked) << enumName(c.running).toStdString();
        EXPECT_EQ(script.shownDialogs().size() - before, c.blocked ? 1 : 0);
    }
    // The last case opens no box, so the last text belongs to the one before it, where opUpdate
    // was running.
    EXPECT_TRUE(script.shownTexts().last().contains("Una precedente operazione in corso (opUpdate) impedisce di"));
}

TEST_F(RegisterTest, KeysGiveTheEnabledCommands) {
    // The keys are enabled and the commands brought up to date before any key is tried, and the
    // detail is put in its plain state, because Esc gives another command while editing.
    situa.EnableKeysSitua(true);
    situa.AggiornaComandiSitua();
    situa.DetailStatus = dtmDetail;
    const struct {
        int key;
        TComandoSitua press;
        bool consumed;
    } presses[] = {
        {Qt::Key_Escape, TComandoSitua::Annulla, true},   {Qt::Key_Return, TComandoSitua::Modifica, true},
        {Qt::Key_Space, TComandoSitua::Risultati, false}, {Qt::Key_Plus, TComandoSitua::Nuovo, false},
        {Qt::Key_Minus, TComandoSitua::Elimina, false},   {Qt::Key_A, TComandoSitua::Nessuno, false},
    };
    // The command and the consumed flag are checked apart: Space, plus and minus give a command
    // and still leave the key unconsumed.
    for (const auto& p : presses) {
        const TTastoSitua t = situa.KeyPressSitua(p.key);
        EXPECT_EQ(t.comando, p.press) << p.key;
        EXPECT_EQ(t.consumato, p.consumed) << p.key;
    }
    const std::pair<int, TComandoSitua> ups[] = {
        {Qt::Key_F3, TComandoSitua::Ricerca}, {Qt::Key_F5, TComandoSitua::Aggiorna},
        {Qt::Key_F11, TComandoSitua::Stampa}, {Qt::Key_F4, TComandoSitua::Nessuno},
        {Qt::Key_F12, TComandoSitua::Reset},  {Qt::Key_F6, TComandoSitua::Nessuno},
    };
    for (const auto& [key, command] : ups)
        EXPECT_EQ(situa.KeyUpSitua(key), command) << key;

    // Disabled, the keys give nothing but Esc.
    situa.EnableKeysSitua(false);
    EXPECT_EQ(situa.KeyPressSitua(Qt::Key_Space).comando, TComandoSitua::Nessuno);
    EXPECT_EQ(situa.KeyUpSitua(Qt::Key_F5), TComandoSitua::Nessuno);
    situa.DetailStatus = dtmEditing;
    // Esc gets through even with the keys disabled, and in the editing state it cancels the edit
    // instead of giving Annulla.
    EXPECT_EQ(situa.KeyPressSitua(Qt::Key_Escape).comando, TComandoSitua::AnnullaModifica);
}

TEST_F(RegisterTest, ServerStartKeepsTheLastGoodCopyOfTheList) {
    writeStudents(kTre);
    const QString copy = installPaths().PathStu + "Allievi1.rec";
    // The first start finds a sound list and no earlier failure, and it is this start that leaves
    // the copy compared below.
    EXPECT_TRUE(situa.InitSituazioneAll());
    EXPECT_EQ(readFile(copy), readFile(listFile()));
    EXPECT_TRUE(logTexts(">STATUS:").contains("TFormOpzioni.InitSituazioneAll() > Inizializzazione server = True"));

    const QByteArray good = readFile(copy);
    // Two kinds of bad list: a file of no bytes, and one record's size plus ten bytes of filler.
    // The start still answers true for both, but neither may replace the good copy.
    for (const QByteArray& bad : {QByteArray(), QByteArray(REC_ALL::Size + 10, 'x')}) {
        writeFile(listFile(), bad);
        EXPECT_TRUE(situa.InitSituazioneAll());
        EXPECT_EQ(readFile(copy), good);
    }
    // Counted over the whole log: two error lines after three starts, two of them with a bad list.
    EXPECT_EQ(logTexts(">ERRORE:").size(), 2);
}

TEST_F(RegisterTest, ServerThatCannotLoadItsMastersWarnsAndAnswersFalse) {
    QString warning;
    int stopped = 0;
    situa.hooks.showWarning = [&](const QString& text, const QString&) { warning = text; };
    situa.hooks.serverNonPreparato = [&] { ++stopped; };
    mastersLoad = false;
    // The answer is queued before the call because the dialog opens inside it and takes its reply
    // from the script.
    script.pushAnswer("Ok");
    EXPECT_FALSE(situa.InitSituazioneAll());
    EXPECT_FALSE(warning.isEmpty());
    EXPECT_EQ(stopped, 1);
    ASSERT_EQ(script.shownDialogs().size(), 1);
    EXPECT_EQ(script.shownDialogs().first().caption, "Configurazione server non valida");
    EXPECT_TRUE(logTexts(">STATUS:").contains("TFormOpzioni.InitSituazioneAll() > Inizializzazione server = False"));

    // Not a server: nothing to prepare, nothing said.
    OperateMode = omVtScClient;
    mastersLoad = true;
    // The answer is false here as well, so the return value alone does not tell a failed server
    // from a client. What differs is the dialog count, which stays at the one from before.
    EXPECT_FALSE(situa.InitSituazioneAll());
    EXPECT_EQ(script.shownDialogs().size(), 1);
}

TEST_F(RegisterTest, ResultsSpeakOfTheStudentAndTheSessionComesBack) {
    writeStudents(kTre);
    situa.LoadSituazione(G::ColCodice);
    // The session gets a mode and a surname unlike those of the student to be opened, so that both
    // the switch inside the hook and the return afterwards can be seen.
    studentSession().ModoQuiz = mqCqc1M;
    studentSession().InfoCustomAllievo.Cogn_Allievo = "Sessione";
    int shown = 0;
    situa.hooks.mostraRisultati = [&](ClientDataSet* archivio, ClientDataSet* storico) {
        ++shown;
        EXPECT_EQ(archivio->RecordCount(), 7);
        ASSERT_NE(storico, nullptr);
        // Five records for Bianchi's five sheets; his category B gives the mode mqAuto, and his
        // blank expiry date arrives as DataNulla.
        EXPECT_EQ(storico->RecordCount(), 5);
        EXPECT_EQ(studentSession().ModoQuiz, mqAuto);
        EXPECT_EQ(studentSession().InfoCustomAllievo.ModalitaQuiz, mqAuto);
        EXPECT_EQ(studentSession().InfoCustomAllievo.Cogn_Allievo, "BIANCHI");
        EXPECT_EQ(studentSession().InfoCustomAllievo.DtScadenzaFR, DataNulla);
        // Thrown on purpose: the session has to come back even when the window fails to open, and
        // the failure must end in one dialog and one log entry instead of leaving TbGraphClick.
        throw std::runtime_error("finestra non creata");
    };
    situa.SelezionaRiga(2);
    situa.TbGraphClick();
    EXPECT_EQ(shown, 1);
    EXPECT_EQ(studentSession().ModoQuiz, mqCqc1M);
    EXPECT_EQ(studentSession().InfoCustomAllievo.Cogn_Allievo, "Sessione");
    ASSERT_EQ(script.shownDialogs().size(), 1);
    EXPECT_TRUE(logTexts(">ERRORE:").last().contains("finestra non creata"));

    // An archive missing or empty opens nothing.
    QFile::remove(GetNameArkAllievo(1));
    situa.SelezionaRiga(1);
    situa.TbGraphClick();
    FakeStudentArchiveService::writeArchive(GetNameArkAllievo(1), 0);
    situa.TbGraphClick();
    // Still the one call from before: neither the missing archive nor the one with 0 records
    // reached the hook.
    EXPECT_EQ(shown, 1);
}

// A student's files as the register may find them on a school's server.
enum class Guasto {
    Nessuno,
    StoricoMancante,
    StoricoIllegibile,
    StoricoVuotoSuDisco, // a file of no bytes
    // A readable history with no records in it, unlike the unreadable and zero-byte ones above.
    StoricoSenzaSchede,
    StoricoSenzaErrori, // no ErrScheda field
    ArchivioMancante,
    ArchivioIllegibile,
    ArchivioSenzaRecord,
    ArchivioSenzaData,
};

// A data set of one record and one field: a history without ErrScheda, an archive without Data.
void scriviConUnCampo(const QString& file, const QString& campo, FieldKind tipo) {
    ClientDataSet dati;
    dati.AddFieldDef(campo, tipo);
    // An ASSERT here leaves only this function, not the test that called it; the failure is still
    // recorded.
    ASSERT_TRUE(dati.CreateDataSet());
    dati.Append();
    dati.Post();
    ASSERT_TRUE(dati.SaveToFile(file));
}

// Spoils one student's files after they have been written properly. Each fault touches either the
// history or the archive and leaves the other as it was, so the outcome can be put down to that
// one file.
void guasta(int codice, Guasto guasto) {
    const QString storico = GetNameArkStorico(codice);
    const QString archivio = GetNameArkAllievo(codice);
    switch (guasto) {
    case Guasto::Nessuno:
        break;
    case Guasto::StoricoMancante:
        QFile::remove(storico);
        break;
    case Guasto::StoricoIllegibile:
        RegisterTest::writeFile(storico, QByteArray("\x96\x19\xE0\xBD garbage", 13));
        break;
    case Guasto::StoricoVuotoSuDisco:
        RegisterTest::writeFile(storico, {});
        break;
    case Guasto::StoricoSenzaSchede:
        FakeStudentArchiveService::writeHistory(storico, {});
        break;
    case Guasto::StoricoSenzaErrori:
        scriviConUnCampo(storico, QStringLiteral("DatScheda"), FieldKind::DateTime);
        break;
    case Guasto::ArchivioMancante:
        QFile::remove(archivio);
        break;
    case Guasto::ArchivioIllegibile:
        RegisterTest::writeFile(archivio, QByteArray("not a data packet"));
        break;
    case Guasto::ArchivioSenzaRecord:
        FakeStudentArchiveService::writeArchive(archivio, 0);
        break;
    case Guasto::ArchivioSenzaData:
        scriviConUnCampo(archivio, QStringLiteral("nRec"), FieldKind::AutoInc);
        break;
    }
}

TEST_F(RegisterTest, StudentsReadAtOnceShowAndLogAsOneReaderWould) {
    // Every kind of fault three times over, among sound students with 0 to 19 sheets.
    const Guasto guasti[] = {Guasto::StoricoMancante,    Guasto::StoricoIllegibile,   Guasto::StoricoVuotoSuDisco,
                             Guasto::StoricoSenzaSchede, Guasto::StoricoSenzaErrori,  Guasto::ArchivioMancante,
                             Guasto::ArchivioIllegibile, Guasto::ArchivioSenzaRecord, Guasto::ArchivioSenzaData};
    QList<Student> studenti;
    QList<Guasto> guastoDi;
    // The sheet count (i * 7) % 20 runs through all values from 0 to 19. Student 1, for example,
    // has 7 sheets with 1, 2, 3, 4, 5, 0 and 1 errors.
    for (int i = 0; i < 36; ++i) {
        QList<int> errori;
        for (int scheda = 0; scheda < (i * 7) % 20; ++scheda)
            errori << (i + scheda) % 6;
        // Codes go down by two, from 0090 to 0020, so the file order is the reverse of the code
        // order and a sort that should not happen would show.
        studenti << Student{QStringLiteral("%1").arg(90 - 2 * i, 4, 10, QLatin1Char('0')),
                            QStringLiteral("Cognome%1").arg(i), QStringLiteral("Nome"),
                            i % 5 == 0 ? QStringLiteral("CG") : QStringLiteral("B"), errori};
        // Students 1, 5, 9 up to 33 get a fault, and i / 4 takes them through the nine kinds in
        // the order of the table. The rest stay sound.
        guastoDi << (i % 4 == 1 ? guasti[(i / 4) % std::size(guasti)] : Guasto::Nessuno);
    }
    writeStudents(studenti);
    for (int i = 0; i < studenti.size(); ++i)
        guasta(studenti[i].codice.toInt(), guastoDi[i]);

    // What one reader gives, a student at a time in the list's order.
    AllieviGrid atteso;
    ASSERT_EQ(rkAllievi.CaricaAllieviInGriglia(atteso), studenti.size());
    for (int riga = 1; riga < atteso.RowCount(); ++riga) {
        const QString codice = atteso.Cell(riga, G::ColCodice);
        rkAllievi.LeggiMediaErrori(codice, riga, atteso.Cell(riga, G::ColCatPat), true, atteso);
        rkAllievi.LeggiSlLinguaggi(codice, riga, atteso, nullptr);
    }
    // Log and dialogs are copied now, before the model reads the same files again and adds its own
    // entries.
    const QStringList logAtteso = logTexts(">ERRORE:");
    const QStringList boxAttesi = script.shownTexts();
    // Without any logged error the comparisons below would hold for empty lists and prove nothing.
    ASSERT_FALSE(logAtteso.isEmpty());

    // On one processor the window's thread reads them itself; on more, the workers do, a few
    // students ahead of it (their readings' places used over and over) or all of them.
    const int primoDanneggiato = int(guastoDi.indexOf(Guasto::ArchivioMancante)) + 1;
    // A lead of 256 is more than the 36 students, so it covers the whole list, while 5 forces the
    // places to be reused.
    for (const auto& [lettori, avanti] : {std::pair{1, 256}, std::pair{8, 256}, std::pair{8, 5}}) {
        SCOPED_TRACE(testing::Message() << lettori << " threads, " << avanti << " ahead");
        const qsizetype logPrima = logTexts(">ERRORE:").size();
        const qsizetype boxPrima = script.shownTexts().size();
        TSituazioneAllievi registro;
        registro.InitServer = true;
        registro.Lettori = lettori;
        registro.LettureAvanti = avanti;
        registro.LoadSituazione(G::ColCodice);
        ASSERT_EQ(registro.GrAllievi.RowCount(), atteso.RowCount());
        // Damaged students leave the list in the file's order.
        for (int riga = 1; riga < atteso.RowCount(); ++riga)
            EXPECT_EQ(registro.GrAllievi.Riga(riga), atteso.Riga(riga)) << "row " << riga;
        // Only what this pass has added is compared, and in sequence: several readers must not
        // change the order of the messages.
        EXPECT_EQ(logTexts(">ERRORE:").mid(logPrima), logAtteso);
        EXPECT_EQ(script.shownTexts().mid(boxPrima), boxAttesi);
        // The first student whose archive could not be read is the one selected and named.
        EXPECT_EQ(registro.RigaSelezionata, primoDanneggiato);
        EXPECT_TRUE(registro.DetailCaption.contains(studenti[primoDanneggiato - 1].codice));
    }

    // Read again, the students whose files did not change come from the last reading and the
    // others from the workers: still the first damaged one is selected.
    situa.Lettori = 8;
    situa.LoadSituazione(G::ColCodice);
    // The last student, 0020, is a sound one with 245 % 20 = 5 sheets. Two new ones make the
    // change visible in the last row.
    FakeStudentArchiveService::writeHistory(GetNameArkStorico(studenti.last().codice.toInt()), {2, 2});
    situa.ReloadSituazione(-1);
    EXPECT_EQ(situa.RigaSelezionata, primoDanneggiato);
    EXPECT_EQ(situa.GrAllievi.Cell(atteso.RowCount() - 1, G::ColSchede), "2");
    EXPECT_EQ(situa.GrAllievi.Riga(1), atteso.Riga(1));
}
