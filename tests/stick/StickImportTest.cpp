/*
 * Imports an answered stick into a student's school archive and sheet history, and checks what is
 * merged, what is refused and what is left untouched. The fixture writes a register, the two
 * school files and a matching stick, and each test changes one of these before running the import.
 * Progress and status callbacks let a test stop the import or change the school file at a chosen
 * record. Most refusals are proved by comparing the school files byte for byte with a copy taken
 * beforehand, so that copy must be taken before the import runs.
 */
#include "stick/model/StickFixture.h"

#include "core/InstallPaths.h"
#include "core/StudentSession.h"
#include "settings/Opzioni.h"
#include "shell/LoginShell.h"
#include "stick/FormKey.h"
#include "stick/KeyCapacityBar.h"
#include "stick/model/KeyAllievo.h"
#include "stick/model/StickImport.h"
#include "students/RecAll.h"
#include "support/OneStudentRegister.h"
#include "widgets/DialogScript.h"

#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QTimer>

namespace {

QByteArray bytesOf(const QString& nome) {
    QFile f(nome);
    // A file that cannot be opened gives a marker and not empty bytes, so a lost file never
    // compares equal to an empty one.
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}

// One stick record: kind, question, school record, and the pairs the student touched.
struct RecordKey {
    const char* tag;
    int idMaster;
    // Text and not a number, so that a value such as "abc" can be written too.
    const char* tagRc;
    const char* campo = nullptr; // the kind's own pair answered ("Normali"...), or none
    // Days from now for the answer's date, negative for the past. It does not apply to segno,
    // whose date is always now.
    int giorni = 0;
    bool esatta = true;
    const char* segno = nullptr; // a doubtful/error mark ("Dubbie"/"Errori") set False, or set True for B/R
    bool segnoVero = false;
};

// A school of about twenty records for student 0002 Bianchi Giulia (sheet counter 3, three sheets
// in the history) and his stick F: with answers of every kind, marks made on other kinds, a
// foreign and a non-numeric TagRc, older, equal and newer dates, and a history with two new
// sheets, one already at school and a row that is no sheet.
class StickImportTest : public StickTestWith<DialogScript> {
protected:
    StickImportTest() {
        studentSession().ModoQuiz = mqAuto;
        // Opzioni is global: the name is kept here before it is replaced, and the destructor puts
        // it back.
        m_nomeScuola = Opzioni.NomeAutoscuola;
        // Must come before scriviChiavetta(), because the stick's header takes the school name
        // from this setting.
        Opzioni.NomeAutoscuola = QStringLiteral("Autoscuola Alfa");
        writeRegisterOfStudent2("BIANCHI", "GIULIA");
        scriviScuola();
        scriviStoricoScuola();
        scriviChiavetta();
        import.Avanza = [this](int posizione) { if (posizione == 0) return;
        ++record;
        // Both checks come after the count, so the first record is number 1; calls with position 0
        // are not counted.
        if (record == fermaA)
            stato.KeyOperation = koAbort;
        if (record == cambiaA)
            cambiaArchivioScuola();
    };
    import.MostraStato = [this](const QString& t, bool) { stati << t;
};
} // namespace
~StickImportTest() override {
    Opzioni.NomeAutoscuola = m_nomeScuola;
}

QDateTime ora() const {
    return time.clock.now();
}
QString cartella() const {
    return root() + "F/Vantorigo/";
}
QString archivio() const {
    return GetNameArkAllievo(2);
}
QString storico() const {
    return GetNameArkStorico(2);
}

// A void function, so that ASSERT_ can be used. A failed assertion ends this helper only; the
// constructor goes on with the next one.
void scriviScuola() {
    ClientDataSet d;
    DefineArchivioAllievoFields(d);
    ASSERT_TRUE(d.CreateDataSet());
    for (int i = 1; i <= 20; ++i) {
        d.Append();
        // School record i holds question 100 + i, so record 14 holds question 114. The stick's
        // pairs of IdMaster and TagRc are matched against this.
        d.FieldByName("IdMaster").SetAsInteger(100 + i);
        d.FieldByName("TagSk").SetAsString("N");
        // Record 1 starts with Data "3" and the stick brings "2"; the import is expected to leave
        // "5".
        if (i == 1)
            d.FieldByName("Data").SetAsString("3");
        // Writes one pair of fields: "Normali" with -2 sets dtNormali to two days ago and
        // rsNormali to the given result.
        const auto data = [&](const char* campo, int giorni, bool rs) {
            d.FieldByName(QStringLiteral("dt") + campo).SetAsDateTime(ora().addDays(giorni));
            d.FieldByName(QStringLiteral("rs") + campo).SetAsBoolean(rs);
        };
        if (i == 1)
            data("Normali", -2, false);
        if (i == 2)
            data("Normali", -1, true); // newer than the stick's answer
        if (i == 3)
            data("Normali", -3, false); // as old as the stick's answer
        // Here the school's exam answer is from now and the stick's is ten days old, yet the
        // stick's must replace it.
        if (i == 6)
            data("Esame", 0, true); // newer, yet an exam answer always goes in
        d.Post();
    }
    ASSERT_TRUE(d.SaveToFile(archivio()));
}

void scriviStoricoScuola() {
    ClientDataSet d;
    DefineStoricoSchedeFields(d);
    ASSERT_TRUE(d.CreateDataSet());
    // Sheets 1, 2 and 3 are dated 29, 28 and 27 days ago, each shifted by its own number of
    // seconds.
    for (int i = 1; i <= 3; ++i)
        aggiungiScheda(d, i, i - 30);
    ASSERT_TRUE(d.SaveToFile(storico()));
}

// The number is added as seconds, so the same number and day always give the same date. With
// valida false the date stays empty and the row counts as no sheet. TotDomande is never filled in.
void aggiungiScheda(ClientDataSet& d, int numero, int giorni, bool valida = true) {
    d.Append();
    d.FieldByName("TypScheda").SetAsInteger(1);
    d.FieldByName("NumScheda").SetAsInteger(numero);
    if (valida)
        d.FieldByName("DatScheda").SetAsDateTime(ora().addDays(giorni).addSecs(numero));
    d.FieldByName("ErrScheda").SetAsInteger(numero % 4);
    d.Post();
}

// Overwrites the header, the answers and the history together, so a test can call it again to
// restore a damaged stick or to put other names on it.
void scriviChiavetta(const QString& cognome = "BIANCHI", const QString& nome = "GIULIA") {
    QDir().mkpath(cartella());
    ASSERT_TRUE(Opzioni.ScriviDatAllKey(cartella() + "Allievo.dat", "0002", cognome, nome, "B", 1, tsCustom, 14,
                                        TTopicSet(), "--------"));
    const RecordKey records[] = {
        {"N", 101, "1", "Normali", 0},                            // newer: taken
        {"N", 102, "2", "Normali", -5, false},                    // older than school's: read only
        {"N", 103, "3", "Normali", -3},                           // equal date: taken
        {"N", 104, "4"},                                          // not answered
        {"D", 105, "5", "Difficili", 0},                          // taken
        {"E", 106, "6", "Esame", -10, false},                     // older, taken all the same
        {"B", 107, "7", nullptr, 0, true, "Dubbie", true},        // doubt resolved: taken
        {"B", 108, "8", nullptr, 0, true, "Dubbie", false},       // still open: not a candidate
        {"R", 109, "9", nullptr, 0, true, "Errori", true},        // error resolved: taken
        {"N", 110, "10", "Normali", 0, true, "Dubbie", false},    // doubt made on a normal one
        {"D", 111, "11", "Difficili", 0, false, "Errori", false}, // error made on a difficult one
        {"N", 112, "999", "Normali", 0},                          // school record that does not exist
        {"N", 113, "abc", "Normali", 0},                          // TagRc not a number
        {"N", 200, "14", "Normali", 0},                           // record 14 holds another question
    };
    ClientDataSet d;
    DefineArchivioAllievoFields(d);
    ASSERT_TRUE(d.CreateDataSet());
    for (const RecordKey& r : records) {
        d.Append();
        d.FieldByName("IdMaster").SetAsInteger(r.idMaster);
        // Takes the last digit of the question number: 101 gives "B01", 110 and 200 both give
        // "B00".
        d.FieldByName("Indice").SetAsString("B0" + QString::number(r.idMaster % 10));
        d.FieldByName("TagSk").SetAsString(r.tag);
        d.FieldByName("TagRc").SetAsString(r.tagRc);
        if (r.idMaster == 101)
            d.FieldByName("Data").SetAsString("2");
        if (r.campo) {
            d.FieldByName(QStringLiteral("dt") + r.campo).SetAsDateTime(ora().addDays(r.giorni));
            d.FieldByName(QStringLiteral("rs") + r.campo).SetAsBoolean(r.esatta);
        }
        // Separate from the pair above, so one record can carry both an answer and a mark, as
        // question 110 does with Normali and Dubbie.
        if (r.segno) {
            d.FieldByName(QStringLiteral("dt") + r.segno).SetAsDateTime(ora());
            d.FieldByName(QStringLiteral("rs") + r.segno).SetAsBoolean(r.segnoVero);
        }
        d.Post();
    }
    ASSERT_TRUE(d.SaveToFile(cartella() + "VTK0002.RKD"));

    ClientDataSet s;
    DefineStoricoSchedeFields(s);
    ASSERT_TRUE(s.CreateDataSet());
    // Sheet 2 at -28 days has the very date scriviStoricoScuola() gave it, 2 - 30 = -28 plus two
    // seconds, so it must be recognised and not added twice.
    aggiungiScheda(s, 2, -28); // already at school
    aggiungiScheda(s, 4, -1);
    aggiungiScheda(s, 5, 0, false); // no date: no sheet
    aggiungiScheda(s, 5, 0);
    ASSERT_TRUE(s.SaveToFile(cartella() + "STK0002.RKD"));
}

// Plays another station saving the archive during an import. It changes record 20, which no stick
// record points to, so its save can be told from the import's own work.
void cambiaArchivioScuola() {
    ClientDataSet d;
    ASSERT_TRUE(d.LoadFromFile(archivio()));
    d.Locate(QStringLiteral("nRec"), 20);
    d.Edit();
    d.FieldByName("dtNormali").SetAsDateTime(ora());
    d.FieldByName("rsNormali").SetAsBoolean(true);
    d.Post();
    ASSERT_TRUE(d.SaveToFile(archivio()));
}

// Starts each run with an empty status list and record count. As the tests show, 2 reads and
// reports, 3 merges and saves, and 4 shows its figures in two dialogs without saving.
bool importa(int modo) {
    stati.clear();
    record = 0;
    return import.LeggiArchivioKey(root() + "F", "F:", modo);
}

struct Files {
    QByteArray archivio, storico;
    // Compares the bytes of both files, so even a rewrite with the same records but other bytes
    // would show up.
    bool operator==(const Files&) const = default;
};
Files files() const {
    return {bytesOf(archivio()), bytesOf(storico())};
}

// Looks through the messages since stati was last cleared. Both the import and the plain reading
// announce success with "completata".
bool nessunSuccesso() const {
    for (const QString& s : stati)
        if (s.contains("completata"))
            return false;
    return true;
}

TKeyAllievo stato;
TStickImport import{stato};
QStringList stati;
int record = 0;
// Record numbers at which to stop and to change the school file. record counts up from 0, so -1 is
// never reached.
int fermaA = -1;
int cambiaA = -1;

private:
QString m_nomeScuola;
}
;

TEST_F(StickImportTest, ImportMergesEachKindAndItsSheetsOnce) {
    ASSERT_TRUE(importa(3)) << stati.join("\n").toStdString();
    EXPECT_EQ(stato.LbStatus, "Importazione archivio completata: sono state acquisite 10 risposte su 14, di cui 10 "
                              "nuove");
    EXPECT_FALSE(stato.LbStatusErrore);
    // The order is N, D, B, R, E: the stick has 8 normal, 2 difficult, 2 doubtful, 1 error and 1
    // exam record, 14 in all.
    EXPECT_EQ(import.contatori.assegnate, (TContatoriKey::PerTipo{8, 2, 2, 1, 1}));
    // Question 104 has no answer and the doubt on 108 is still open, so 12 of the 14 records count
    // as answered.
    EXPECT_EQ(import.contatori.lette, (TContatoriKey::PerTipo{7, 2, 1, 1, 1}));
    // The new doubt on question 110 and the new error on 111. Added to the 12 above they give the
    // 14 in the message.
    EXPECT_EQ(import.contatori.prodotte, (TContatoriKey::PerTipo{0, 0, 1, 1, 0}));
    // Normal: 101, 103 and 110. Then 105 and 111, the doubts on 107 and 110, the errors on 109 and
    // 111, and exam question 106: 10 in all. Left out are 102, which is older, and 112, 113 and
    // 200, whose school record does not match.
    EXPECT_EQ(import.contatori.acquisite, (TContatoriKey::PerTipo{3, 2, 2, 2, 1}));
    EXPECT_EQ(stato.KeyOperation, koNone);

    ClientDataSet d;
    ASSERT_TRUE(d.LoadFromFile(archivio()));
    // Reads from whatever d holds at the time, so after the second import d has to be loaded again
    // before this is used.
    const auto campo = [&](int nRec, const QString& nome) {
        EXPECT_TRUE(d.Locate(QStringLiteral("nRec"), nRec));
        return d.FieldByName(nome).Value();
    };
    // Works only while the fixture's clock gives the same time as when the files were written; the
    // dates are compared for equality.
    const QDateTime t = ora();
    // {record, field, value after the import}
    const struct {
        int nRec;
        const char* campo;
        QVariant valore;
    } attesi[] = {
        {1, "dtNormali", t},
        {1, "rsNormali", true},
        {2, "dtNormali", t.addDays(-1)},
        {2, "rsNormali", true},
        {3, "dtNormali", t.addDays(-3)},
        {3, "rsNormali", true},
        {4, "dtNormali", QVariant()},
        {5, "rsDifficili", true},
        {6, "dtEsame", t.addDays(-10)},
        {6, "rsEsame", false},
        {7, "rsDubbie", true},
        {8, "dtDubbie", QVariant()},
        {9, "rsErrori", true},
        {10, "dtDubbie", t},
        {10, "rsDubbie", false},
        {11, "dtErrori", t},
        {11, "rsErrori", false},
        {11, "rsDifficili", false},
        {12, "dtNormali", QVariant()},
        {13, "dtNormali", QVariant()},
        {14, "dtNormali", QVariant()},
        {1, "Data", "5"},
    };
    for (const auto& a : attesi)
        EXPECT_EQ(campo(a.nRec, a.campo), a.valore) << a.nRec << " " << a.campo;

    ClientDataSet s;
    ASSERT_TRUE(s.LoadFromFile(storico()));
    // Three sheets were at school. Of the stick's four rows, sheet 2 is known and one has no date,
    // so 4 and 5 are added.
    EXPECT_EQ(s.RecordCount(), 5);
    s.Last();
    EXPECT_EQ(s.FieldByName("NumScheda").AsInteger(), 5);
    EXPECT_EQ(s.FieldByName("DatScheda").AsDateTime(), t.addSecs(5));
    EXPECT_TRUE(s.FieldByName("TotDomande").IsNull());

    // The same stick again: the answers are taken again, none of them new, nothing else changes.
    const Files dopo = files();
    ASSERT_TRUE(importa(3));
    EXPECT_EQ(stato.LbStatus, "Importazione archivio completata: sono state acquisite 10 risposte su 14, di cui 0 "
                              "nuove");
    EXPECT_EQ(import.schedeNuove, 0);
    EXPECT_EQ(bytesOf(storico()), dopo.storico);
    ASSERT_TRUE(d.LoadFromFile(archivio()));
    // Still "5" and not "7": the value from the stick is added for a new answer, not once more
    // when the same answer is taken again.
    EXPECT_EQ(campo(1, "Data"), QVariant("5"));
}

// The archive is saved first, then the history: a crash between the two (here: a history that
// cannot be replaced) leaves the new sheets out of the history, and the next import brings them in.
TEST_F(StickImportTest, SheetsLeftOutOfTheHistoryByACrashComeInWithTheNextImport) {
    const QByteArray storicoPrima = bytesOf(storico());
    QDir().mkpath(root() + "altrove");
    const QString altrove = root() + "altrove/STS0002.RKD";
    ASSERT_TRUE(QFile::rename(storico(), altrove));
    // The school's history becomes a link to the moved file. The import has to fail without
    // writing through the link, which the byte comparison below checks on the target.
    ASSERT_TRUE(QFile::link(altrove, storico()));
    EXPECT_FALSE(importa(3));
    EXPECT_EQ(bytesOf(altrove), storicoPrima);

    // Removes the link and not its target. It has to go first, as QFile::rename() does not
    // overwrite an existing file.
    QFile::remove(storico());
    ASSERT_TRUE(QFile::rename(altrove, storico()));
    ASSERT_TRUE(importa(3)) << stati.join("\n").toStdString();
    // The answers may already have been saved by the failed run; the two sheets must still be
    // found new, as they are judged against the history itself.
    EXPECT_EQ(import.schedeNuove, 2);
    ClientDataSet s;
    ASSERT_TRUE(s.LoadFromFile(storico()));
    EXPECT_EQ(s.RecordCount(), 5);
    EXPECT_TRUE(script.problems().isEmpty()) << script.problems().join(" | ").toStdString();
}

// One sheet is as much a change of the history as many: it reaches the school's file.
TEST_F(StickImportTest, ASingleNewSheetIsSavedInTheSchoolHistory) {
    ClientDataSet scuola;
    ASSERT_TRUE(scuola.LoadFromFile(storico()));
    // The same number and day as on the stick, hence the same date. That leaves sheet 5 as the
    // only new one.
    aggiungiScheda(scuola, 4, -1); // the stick's sheet 4 is at school already
    ASSERT_TRUE(scuola.SaveToFile(storico()));

    ASSERT_TRUE(importa(3)) << stati.join("\n").toStdString();
    EXPECT_EQ(import.schedeNuove, 1);
    ClientDataSet s;
    ASSERT_TRUE(s.LoadFromFile(storico()));
    EXPECT_EQ(s.RecordCount(), 5);
    s.Last();
    EXPECT_EQ(s.FieldByName("NumScheda").AsInteger(), 5);
}

TEST_F(StickImportTest, ReadingAndCheckRunLeaveTheSchoolFilesAsTheyWere) {
    const Files prima = files();
    ASSERT_TRUE(importa(2));
    // The 14 are the 12 answered records plus the doubt and the error made on other kinds, not the
    // 14 records on the stick.
    EXPECT_EQ(stato.LbStatus, "Lettura completata: sulla chiavetta sono state rilevate 14 risposte svolte");
    EXPECT_EQ(files(), prima);

    // The answers must be queued before the run, since its dialogs open inside the call: one for
    // the answers, one for the sheets.
    script.pushAnswer("Ok");
    script.pushAnswer("Ok");
    ASSERT_TRUE(importa(4));
    EXPECT_EQ(files(), prima);
    ASSERT_EQ(script.shownDialogs().size(), 2);
    // The text uses no-break spaces to align its columns; they are turned into plain ones so the
    // strings below can match.
    const QString cifre = QString(script.shownDialogs().at(0).text).replace(QChar(0x00A0), ' ');
    // The dialog lists the kinds as N, D, E, B, R, while the counters go N, D, B, R, E.
    EXPECT_TRUE(cifre.contains("N:    8   D:    2   E:    1   B:    2   R:    1   Totale:   14"))
        << cifre.toStdString();
    EXPECT_TRUE(cifre.contains("N:    3   D:    2   E:    1   B:    2   R:    2   Totale:   10")) << "taken";
    EXPECT_TRUE(cifre.contains("N:    7  /    /  0")) << cifre.toStdString();
    const QString schede = script.shownDialogs().at(1).text;
    EXPECT_TRUE(schede.contains("Lette dal database storico su chiavetta (ok): 2")) << schede.toStdString();
    EXPECT_TRUE(schede.contains("Numero di schede complessivo risultante: 5"));
}

TEST_F(StickImportTest, UnreadableStickArchivesNeverReportSuccess) {
    const Files prima = files();
    const QString vtk = cartella() + "VTK0002.RKD";
    // A readable archive with all its fields and no record: it must be refused just like the file
    // that is no archive at all.
    ClientDataSet vuoto;
    DefineArchivioAllievoFields(vuoto);
    ASSERT_TRUE(vuoto.CreateDataSet());
    const std::function<void()> casi[] = {
        [&] { ASSERT_TRUE(vuoto.SaveToFile(vtk)); },
        [&] {
            QFile f(vtk);
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
            f.write("not a data packet");
        },
    };
    for (const auto& guasta : casi) {
        guasta();
        // Called directly and not through importa(), so the status list is not cleared by itself;
        // the loop does that at its end.
        EXPECT_FALSE(import.TransferDbKey2All("0002", "BIANCHI", "GIULIA", "B", 1, cartella(), 3));
        EXPECT_TRUE(stati.contains(QString::fromUtf8("Errore: l'archivio della chiavetta è illeggibile, vuoto o "
                                                     "corrotto.")))
            << stati.join("\n").toStdString();
        EXPECT_EQ(stato.LbStatus, "Errore sugli archivi durante la lettura/scrittura delle risposte.");
        EXPECT_TRUE(nessunSuccesso());
        EXPECT_EQ(files(), prima);
        stati.clear();
    }
}

TEST_F(StickImportTest, AStopOrAChangeOnDiskWritesNothing) {
    Files prima = files();
    fermaA = 5;
    EXPECT_FALSE(importa(3));
    EXPECT_EQ(stato.LbStatus, "Attenzione! Operazione interrotta dall'utente.");
    EXPECT_EQ(record, 5) << "the reading stops at the next record";
    // The stop request has to be gone after the run, or the second import below would be stopped
    // as well.
    EXPECT_EQ(stato.KeyOperation, koNone);
    EXPECT_EQ(files(), prima);

    fermaA = -1;
    // The archive changes on disk while record 3 is being read. Saving the import's own copy would
    // lose that change, so the import must give up and ask to be repeated.
    cambiaA = 3;
    EXPECT_FALSE(importa(3));
    EXPECT_TRUE(stato.LbStatus.startsWith("Importazione interrotta")) << stato.LbStatus.toStdString();
    EXPECT_TRUE(stato.LbStatus.endsWith("Ripetere l'importazione."));
    EXPECT_TRUE(nessunSuccesso());
    ClientDataSet d;
    ASSERT_TRUE(d.LoadFromFile(archivio()));
    d.Locate(QStringLiteral("nRec"), 20);
    EXPECT_TRUE(d.FieldByName("rsNormali").AsBoolean()) << "the other station's save stays";
    d.Locate(QStringLiteral("nRec"), 1);
    // The stick's "2" has not been added to the school's "3", so nothing of the import reached the
    // file.
    EXPECT_EQ(d.FieldByName("Data").AsString(), "3");
    EXPECT_EQ(bytesOf(storico()), prima.storico);
}

TEST_F(StickImportTest, AStickOfAnotherStudentOrSchoolIsRefused) {
    const Files prima = files();
    const std::function<void()> casi[] = {
        [&] {
            scriviChiavetta("ROSSI", "MARIO");
            script.pushAnswer("No"); // the same code, another name: not the same student
        },
        [&] {
            Opzioni.NomeAutoscuola = "Autoscuola Beta";
            // The header is written while the setting names the other school, then the setting
            // goes back, so that the stick and the school disagree at import time.
            scriviChiavetta();
            Opzioni.NomeAutoscuola = "Autoscuola Alfa";
        },
        [&] {
            // A stick naming no school is this school's only when its name is the register's too:
            // asked nothing, refused.
            Opzioni.NomeAutoscuola.clear();
            scriviChiavetta("ROSSI", "MARIO");
            Opzioni.NomeAutoscuola = "Autoscuola Alfa";
        },
        [&] { QFile::remove(installPaths().PathStu + "Allievi.rec"); },
    };
    // Each case spoils the stick, the register or both, and the end of the loop writes both again.
    // The school files are not restored, so every pass also shows that the earlier ones left them
    // alone.
    for (const auto& prepara : casi) {
        prepara();
        EXPECT_FALSE(importa(3));
        EXPECT_EQ(stato.LbStatus, "Importazione impossibile: la chiavetta non appartiene all'allievo 0002.");
        EXPECT_TRUE(stato.LbStatusErrore);
        EXPECT_EQ(files(), prima);
        writeRegisterOfStudent2("BIANCHI", "GIULIA");
        scriviChiavetta();
    }
    EXPECT_EQ(script.shownDialogs().size(), 1) << "only the stick with another name asks";
    EXPECT_TRUE(script.problems().isEmpty()) << script.problems().join(" | ").toStdString();
    // Case and blanks around the names do not matter.
    writeRegisterOfStudent2("  Bianchi ", "giulia");
    EXPECT_TRUE(importa(3)) << stati.join("\n").toStdString();
    EXPECT_EQ(script.shownDialogs().size(), 1);
    // Nor does a stick naming no school, when its code and name are the register's.
    Opzioni.NomeAutoscuola.clear();
    scriviChiavetta();
    Opzioni.NomeAutoscuola = "Autoscuola Alfa";
    EXPECT_TRUE(importa(3)) << stati.join("\n").toStdString();
    EXPECT_EQ(script.shownDialogs().size(), 1);
}

TEST_F(StickImportTest, ReturnOnTheSameStudentQuestionMergesNothing) {
    const Files prima = files();
    writeRegisterOfStudent2("ROSSI", "MARIO"); // code 0002 given to another student since
    // Return must not mean yes: pressed without a look, it would merge one student's answers into
    // another's archive. The refusal must be the same as for "No".
    script.pushKey(Qt::Key_Return);
    EXPECT_FALSE(importa(3));
    ASSERT_EQ(script.shownDialogs().size(), 1);
    EXPECT_EQ(script.shownDialogs()[0].buttons, QStringList({"Si", "No"}));
    EXPECT_TRUE(script.problems().isEmpty()) << script.problems().join(" | ").toStdString();
    EXPECT_EQ(stato.LbStatus, "Importazione impossibile: la chiavetta non appartiene all'allievo 0002.");
    EXPECT_EQ(files(), prima);
}

TEST_F(StickImportTest, ANameCorrectedInTheRegisterSinceTheStickWasWrittenIsImportedOnceTheTeacherSaysSo) {
    // Only the register changes; the stick keeps "GIULIA", so the import has to ask before it goes
    // on.
    writeRegisterOfStudent2("BIANCHI", "GIULIA MARIA");
    script.pushAnswer("Si");
    ASSERT_TRUE(importa(3)) << stati.join("\n").toStdString();
    ASSERT_EQ(script.shownDialogs().size(), 1);
    EXPECT_EQ(script.shownDialogs()[0].text,
              "La chiavetta dell'allievo 0002 è intestata a \"Bianchi Giulia\",\nnel registro l'allievo 0002 è ora "
              "\"Bianchi Giulia Maria\".\nSe è lo stesso allievo, premendo \"Si\" le sue risposte saranno importate.");
    // Once confirmed, the messages use the register's name and not the one on the stick.
    EXPECT_TRUE(
        stati.contains("Importazione archivio dell'allievo 0002 Bianchi Giulia Maria trasferimento risposte...."))
        << stati.join("\n").toStdString();
    EXPECT_TRUE(stato.LbStatus.startsWith("Importazione archivio completata: sono state acquisite 10 risposte"));
    EXPECT_TRUE(script.problems().isEmpty()) << script.problems().join(" | ").toStdString();
}

TEST_F(StickImportTest, BadStickFilesAreReadAsNothing) {
    const Files prima = files();
    const auto scriviFile = [&](const QString& nome, const QByteArray& dati) {
        QFile f(cartella() + nome);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(dati);
    };
    const QByteArray dat = bytesOf(cartella() + "Allievo.dat");
    const QByteArray stk = bytesOf(cartella() + "STK0002.RKD");
    const auto codice = [&](const QByteArray& riga) {
        // Splitting at the newline leaves a carriage return on each line, so the new first line
        // gets one too and the rest of the header stays as it was.
        QList<QByteArray> righe = dat.split('\n');
        righe[0] = riga + '\r';
        scriviFile("Allievo.dat", righe.join('\n'));
    };
    // Three codes that are no student's, a header cut after its first line, and a broken history.
    // In the last case the answers are readable, yet they must not be merged either, as the school
    // files are compared together.
    const std::function<void()> casi[] = {
        [&] { codice("0"); },
        [&] { codice("abc"); },
        [&] { codice("12345"); },
        [&] { scriviFile("Allievo.dat", "0002\r\n"); },
        [&] { scriviFile("STK0002.RKD", "no data packet"); },
    };
    for (const auto& guasta : casi) {
        guasta();
        EXPECT_FALSE(importa(3));
        EXPECT_TRUE(stato.LbStatusErrore) << stato.LbStatus.toStdString();
        EXPECT_TRUE(nessunSuccesso());
        EXPECT_EQ(files(), prima);
        // Both files are put back from the bytes read at the start, so that each case has one
        // fault only.
        scriviFile("Allievo.dat", dat);
        scriviFile("STK0002.RKD", stk);
    }
}

TEST_F(StickImportTest, TheStickWindowImportsAndStopsOnItsExitButton) {
    loginServices().initMasterFilesForModeQuiz = [](TModalitaQuiz) { return true; };
    drives.fake.plug(root() + "F");
    const Files prima = files();
    bool visto = false;
    QTimer attesa;
    // MakeCustomKey() does not return until the window closes, so the checks run from this timer,
    // inside the window's own event loop.
    attesa.setInterval(10);
    QObject::connect(&attesa, &QTimer::timeout, [&] {
        // Waits until the window exists, is visible and is fully opaque; until then the timer just
        // tries again.
        if (!liveForm<TFormKey>() || !liveForm<TFormKey>()->isVisible() || liveForm<TFormKey>()->windowOpacity() < 1.0)
            return;
        // Stopped first, because the import below handles events while it runs and the timer would
        // otherwise enter this block again.
        attesa.stop();
        visto = true;
        TFormKey& w = *liveForm<TFormKey>();
        // Queued before the import starts, the click is delivered when the import handles events,
        // and so arrives in the middle of the reading.
        QTimer::singleShot(0, w.BtKeyAnnulla, &QPushButton::click);
        w.IbLetturaClick(KeyReadingPage::Importazione);
        EXPECT_EQ(w.LbStatus->text(), "Attenzione! Operazione interrotta dall'utente.");
        EXPECT_EQ(files(), prima);
        EXPECT_TRUE(w.isVisible());

        // The same window is used again with no click queued: a stopped import must leave it able
        // to run a complete one.
        w.IbLetturaClick(KeyReadingPage::Importazione);
        EXPECT_EQ(w.LbStatus->text(),
                  "Importazione archivio completata: sono state acquisite 10 risposte su 14, di cui 10 nuove");
        const auto& capacita = *w.findChild<KeyCapacityBar*>("CbarConteggioDom");
        // Answers read plus marks made, kind by kind: 7+0, 2+0, 1+1, 1+1 and 1+0, which is 14.
        EXPECT_EQ(capacita.values(), (std::array<int, 5>{7, 2, 2, 2, 1}));
        // Equals the 14 records on the stick plus the 2 marks made. The 2 left over match question
        // 104, not answered, and 108, still in doubt.
        EXPECT_EQ(capacita.capacity(), 16);
        EXPECT_EQ(capacita.freeText(), "dom. NON SVOLTE");
        // Closing the window is what lets MakeCustomKey() return to the test.
        w.close();
    });
    attesa.start();
    EXPECT_TRUE(MakeCustomKey("0002", "BIANCHI", "GIULIA", "B", liItaliano));
    // The hook is global and is cleared so that later tests do not find it.
    loginServices().initMasterFilesForModeQuiz = {};
    // Without this, a window that never got ready would leave the checks inside the timer unrun
    // and unnoticed.
    EXPECT_TRUE(visto);
    EXPECT_NE(files(), prima);
}

} // namespace
