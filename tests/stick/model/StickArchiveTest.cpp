/*
 * Builds stick archives from a master table and a student's school archive, then reads the written
 * files back to check them. Each test relies on the same order: fill the master, make the school
 * archive from it, mark some answers as open, and only then build. The session, the school table
 * and one seeded random source are shared with the writer, so draws depend on what was drawn
 * before. Records are tied together by IdMaster, the statement's Id, and by TagRc, the number of
 * the school record. Two sets of data are used: forty simple statements whose fields follow from
 * their Id, and the demo's full exam scheme.
 */
#include "StickFixture.h"

#include "core/StudentSession.h"
#include "demo/DemoCatalogue.h"
#include "demo/DemoStatements.h"
#include "engine/QuizSession.h"
#include "engine/RandomSource.h"
#include "engine/SheetComposer.h"
#include "stick/model/StickArchive.h"
#include "students/InfoCustomRecord.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QSet>

namespace {

// The writer of a stick archive on a session whose master a test fills, and a student's school
// archive made from that master.
class StickArchiveBase : public StickTest {
protected:
    // Defines just the master fields that domanda fills. They must all be added before the table
    // is created.
    StickArchiveBase() {
        ClientDataSet& master = session.CdsMaster();
        for (const char* f : {"Id", "Domanda"})
            master.AddFieldDef(QLatin1String(f), FieldKind::Integer);
        for (const char* f : {"Blocco", "Capitolo", "Indice", "Difficolta"})
            master.AddFieldDef(QLatin1String(f), FieldKind::String, 4);
        master.AddFieldDef(QStringLiteral("Risposta"), FieldKind::Boolean);
        // A constructor cannot use the ASSERT macros, which return from the function, so a failure
        // here is noted and the set-up goes on.
        EXPECT_TRUE(master.CreateDataSet());
        OperateMode = omVtScServer;
    }

    // Appends at the end, so the order of calls is the order of the master's records when the
    // school archive is made from it.
    void domanda(int id, int numero, const QString& blocco, const QString& capitolo, const QString& indice,
                 bool risposta) {
        ClientDataSet& master = session.CdsMaster();
        master.Append();
        master.FieldByName("Id").SetAsInteger(id);
        master.FieldByName("Domanda").SetAsInteger(numero);
        master.FieldByName("Blocco").SetAsString(blocco);
        master.FieldByName("Capitolo").SetAsString(capitolo);
        master.FieldByName("Indice").SetAsString(indice);
        master.FieldByName("Risposta").SetAsBoolean(risposta);
        master.Post();
    }
    // Call it once the master is full: statements added afterwards are not in the school archive.
    // The file is then loaded into scuola, whose later edits stay in memory and are not written
    // back here.
    void archivioScuola() {
        EXPECT_TRUE(session.MakeDataSet(GetNameArkAllievo(2), &session.CdsMaster(), true));
        EXPECT_TRUE(scuola.LoadFromFile(GetNameArkAllievo(2)));
    }

    QString cartella() const { return folder.path() + "CustomKey/"; }

    QuizSession session;
    // A fixed seed makes the draws repeat from run to run. Another draw placed before a build
    // changes what that build picks.
    SeededRandomSource random{7};
    // Declared after session and random because it is constructed from them, and members are built
    // in the order of declaration.
    TStickArchive archivio{session, random};
    ClientDataSet scuola;
    // The number 2 is the same one archivioScuola uses for the school file, and it gives the stick
    // archive its name, VTK0002.RKD.
    TStickArchive::Studente studente{2, "BIANCHI", "GIULIA", "AB", 1};
};

// A master of 40 statements and the student's school archive built from it, with 6 doubtful and
// 4 wrong answers still open.
class StickArchiveTest : public StickArchiveBase {
protected:
    StickArchiveTest() {
        // Each field can be worked out from the Id, so a copied question shows which statement it
        // came from. Id 27 has Blocco "27", Domanda 27 % 3 = 0, Indice "B02" and, being odd, the
        // answer false.
        for (int id = 1; id <= 40; ++id)
            domanda(id, id % 3, QString::number(id), "01", id <= 20 ? "B01" : "B02", id % 2 == 0);
        archivioScuola();
        for (scuola.First(); !scuola.Eof(); scuola.Next()) {
            const int id = scuola.FieldByName("IdMaster").AsInteger();
            // An answer is left open by a date together with a false result. Ids 11 to 16 become
            // doubtful and 31 to 34 wrong, so the two groups do not overlap.
            if (id > 10 && id <= 16) {
                scuola.Edit();
                scuola.FieldByName("dtDubbie").SetAsDateTime(time.clock.now().addDays(-2));
                scuola.FieldByName("rsDubbie").SetAsBoolean(false);
                scuola.Post();
            } else if (id > 30 && id <= 34) {
                scuola.Edit();
                scuola.FieldByName("dtErrori").SetAsDateTime(time.clock.now().addDays(-2));
                scuola.FieldByName("rsErrori").SetAsBoolean(false);
                scuola.Post();
            }
        }
        // Returning true asks the build to stop. With fermaDopo at 5 the sixth call is the first
        // to do so, as the position is stored before the size is compared; a negative value lets
        // the build run to its end.
        archivio.AvanzaProgresso = [this](int p) {
            posizioni << p;
            return fermaDopo >= 0 && posizioni.size() > fermaDopo;
        };
    }

    QList<int> posizioni;
    int fermaDopo = -1;
};

TEST_F(StickArchiveTest, EveryKindTaggedWithItsSchoolRecord) {
    // The image's old archives go, whatever their case; its other files and folders stay.
    QDir().mkpath(cartella() + "VTK0009.dir");
    // The first two are old archives and must go, one of them in lower case. "VTK" alone begins
    // like an archive but is not one, and VTK0009.dir is a folder, so both stay.
    for (const char* vecchio : {"VTK0002.RKD", "vtk0017.rkd", "note.txt", "VTK"}) {
        QFile file(cartella() + vecchio);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    }
    TArrDomkeySeq arr{};
    arr[ksNormali].NumeroDomande = 10;
    arr[ksDifficili].NumeroDomande = 0;
    // Three are drawn from six doubtful ones, while the four wrong ones use up all there are. With
    // the ten normal ones that makes the 17 passed as the total.
    arr[ksDubbie].NumeroDomande = 3;
    arr[ksErrori].NumeroDomande = 4;
    QString nome;
    ASSERT_TRUE(archivio.MakeKeyArchive(cartella(), scuola, studente, arr, 17, nome));
    EXPECT_EQ(nome, cartella() + "VTK0002.RKD");
    EXPECT_EQ(posizioni.last(), 450);
    EXPECT_EQ(QDir(cartella()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot, QDir::Name),
              (QStringList{"Allievo.dat", "VTK", "VTK0002.RKD", "VTK0009.dir", "note.txt"}));

    ClientDataSet key;
    ASSERT_TRUE(key.LoadFromFile(nome));
    QHash<QString, int> perTipo;
    QSet<int> normali;
    // Goes through the file as loaded from disk, not through anything the writer still holds in
    // memory.
    for (key.First(); !key.Eof(); key.Next()) {
        const QString tag = key.FieldByName("TagSk").AsString();
        ++perTipo[tag];
        const int id = key.FieldByName("IdMaster").AsInteger();
        // TagRc is the school record of the same question.
        ASSERT_TRUE(scuola.Locate(QStringLiteral("nRec"), key.FieldByName("TagRc").AsString().toInt()));
        EXPECT_EQ(scuola.FieldByName("IdMaster").AsInteger(), id);
        // Doubtful questions must carry a date in dtDubbie and wrong ones in dtErrori. For a
        // normal question dtErrori is looked at and must be empty.
        const bool segnata = tag == "B" || tag == "R";
        EXPECT_EQ(!key.FieldByName(tag == "B" ? "dtDubbie" : "dtErrori").IsNull(), segnata) << tag.toStdString();
        if (tag == "N")
            normali.insert(id);
        if (tag == "B") {
            EXPECT_TRUE(id > 10 && id <= 16);
        }
        if (tag == "R") {
            EXPECT_TRUE(id > 30 && id <= 34);
        }
        EXPECT_EQ(key.FieldByName("Risposta").AsBoolean(), id % 2 == 0);
    }
    // A kind asked for with 0 questions leaves no entry at all, so the whole table of counts can
    // be compared.
    EXPECT_EQ(perTipo, (QHash<QString, int>{{"N", 10}, {"B", 3}, {"R", 4}}));
    EXPECT_EQ(normali.size(), 10) << "no question drawn twice while others are left";
    // Records 1..7 carry the student's custom record.
    ASSERT_TRUE(key.Locate(QStringLiteral("nRec"), 2));
    EXPECT_FALSE(key.FieldByName("Info").AsString().isEmpty());
    ClientDataSet conferma;
    ASSERT_TRUE(conferma.LoadFromFile(nome));
    EXPECT_EQ(studentSession().InfoCustomAllievo.Cogn_Allievo, "BIANCHI");
    TInfoCustomAllievo scritto;
    // Reads the student's data back out of the saved records, which proves that it was written to
    // the file and not merely set in the session.
    ASSERT_TRUE(LeggiInfoCustom(conferma, scritto));
    EXPECT_EQ(scritto.ModalitaQuiz, mqAuto) << "the mode of the student's licence, not the station's";

    QFile dat(cartella() + "Allievo.dat");
    ASSERT_TRUE(dat.open(QIODevice::ReadOnly));
    const QStringList righe = QString::fromLatin1(dat.readAll()).split(QRegularExpression("\r?\n"));
    ASSERT_GE(righe.size(), 11);
    EXPECT_EQ(righe.at(10), "--------");
}

// Each question is copied from its own master statement, whether the master still has the order
// the school's archive was made from or has taken statements in front of them since.
TEST_F(StickArchiveTest, EachQuestionCopiedFromItsMasterStatement) {
    // The second pass puts two statements in front of the master without rebuilding the school
    // archive. Statement 5 is then the seventh master record but still the fifth school record, so
    // a copy made by position would bring the wrong text.
    for (const int aggiunte : {0, 2}) {
        ClientDataSet& master = session.CdsMaster();
        for (int i = 0; i < aggiunte; ++i) {
            master.First();
            master.Insert();
            master.FieldByName("Id").SetAsInteger(100 + i);
            master.FieldByName("Blocco").SetAsString("X");
            master.Post();
        }
        TArrDomkeySeq arr{};
        arr[ksNormali].NumeroDomande = 20;
        arr[ksErrori].NumeroDomande = 4;
        QString nome;
        ASSERT_TRUE(archivio.MakeKeyArchive(cartella(), scuola, studente, arr, 24, nome)) << aggiunte;
        ClientDataSet key;
        ASSERT_TRUE(key.LoadFromFile(nome));
        int copiate = 0;
        for (key.First(); !key.Eof(); key.Next()) {
            const int id = key.FieldByName("IdMaster").AsInteger();
            ++copiate;
            // Blocco is the Id as text, which makes this the direct proof that the statement
            // itself was matched; the fields below repeat for many statements.
            EXPECT_EQ(key.FieldByName("Blocco").AsString(), QString::number(id)) << aggiunte;
            EXPECT_EQ(key.FieldByName("Domanda").AsString(), QString::number(id % 3)) << id;
            EXPECT_EQ(key.FieldByName("Indice").AsString(), id <= 20 ? "B01" : "B02") << id;
            EXPECT_EQ(key.FieldByName("Risposta").AsBoolean(), id % 2 == 0) << id;
            ASSERT_TRUE(scuola.Locate(QStringLiteral("nRec"), key.FieldByName("TagRc").AsString().toInt()));
            EXPECT_EQ(scuola.FieldByName("IdMaster").AsInteger(), id);
        }
        // Without this count an empty archive would pass, since the loop would check nothing.
        EXPECT_EQ(copiate, 24) << aggiunte;
    }
}

TEST_F(StickArchiveTest, AStopSavesNothingAndAMissingMasterQuestionFails) {
    TArrDomkeySeq arr{};
    arr[ksNormali].NumeroDomande = 10;
    // The build is stopped at its sixth progress call, after it has begun but before it is
    // complete.
    fermaDopo = 5;
    QString nome;
    EXPECT_FALSE(archivio.MakeKeyArchive(cartella(), scuola, studente, arr, 10, nome));
    EXPECT_FALSE(QFileInfo::exists(nome)) << "the archive made at the start goes";
    EXPECT_FALSE(QFileInfo::exists(cartella() + "Allievo.dat"));

    // Questions gone from the master: the build fails, and an empty master fails it too.
    fermaDopo = -1;
    ClientDataSet& master = session.CdsMaster();
    // The master only shrinks, so the case of one statement comes before the empty one. The school
    // archive still lists forty questions, and ten of them cannot be served by a single statement.
    for (const int restano : {1, 0}) {
        master.Last();
        while (master.RecordCount() > restano)
            master.Delete();
        EXPECT_FALSE(archivio.MakeKeyArchive(cartella(), scuola, studente, arr, 10, nome)) << restano;
        EXPECT_FALSE(QFileInfo::exists(nome)) << restano;
    }
}

TEST_F(StickArchiveTest, OneQuestionIsAppendedOnlyWhenTheMasterHoldsIt) {
    const QString nome = cartella() + "VTK0002.RKD";
    QDir().mkpath(cartella());
    // Makes an archive without copying a master into it.
    ASSERT_TRUE(session.MakeDataSet(nome, nullptr, false));
    ClientDataSet key;
    ASSERT_TRUE(key.LoadFromFile(nome));
    // The count is taken and not assumed to be zero, because a new archive may already have
    // records of its own.
    const int prima = key.RecordCount();
    const QDateTime adesso = time.clock.now();
    // No statement has Id 999. The search must fail before a record is appended, or an empty
    // question would stay in the archive.
    EXPECT_FALSE(archivio.AggiungiDomandaKey(key, 999, 3, tsErrore, adesso));
    EXPECT_EQ(key.RecordCount(), prima);
    // School record 3 is not the statement of Id 27 here: it is found by its Id.
    ASSERT_TRUE(archivio.AggiungiDomandaKey(key, 27, 3, tsErrore, adesso));
    ASSERT_EQ(key.RecordCount(), prima + 1);
    key.Last();
    EXPECT_EQ(key.FieldByName("IdMaster").AsInteger(), 27);
    EXPECT_EQ(key.FieldByName("Blocco").AsString(), "27");
    EXPECT_EQ(key.FieldByName("Domanda").AsString(), "0");
    EXPECT_EQ(key.FieldByName("Indice").AsString(), "B02");
    EXPECT_FALSE(key.FieldByName("Risposta").AsBoolean());
    EXPECT_EQ(key.FieldByName("TagSk").AsString(), "R");
    // TagRc repeats the school record number passed in, 3, even though the statement was found by
    // Id 27.
    EXPECT_EQ(key.FieldByName("TagRc").AsString(), "3");
    EXPECT_EQ(key.FieldByName("dtErrori").AsDateTime(), adesso);
}

} // namespace

namespace {

// The demo's A/B master, 40 statements a topic (every chapter of the exam scheme), and a school
// archive with nothing answered.
class StickExamSheetsTest : public StickArchiveBase {
protected:
    StickExamSheetsTest() {
        // Set before the master is filled, so that the session and the statements belong to the
        // same licence kind.
        studentSession().ModoQuiz = mqAuto;
        const demo::DemoMaster& plan = *demo::demoMasterFor(mqAuto);
        for (const demo::DemoStatement& s : demo::generateStatements(plan, demo::topicsOf(plan), 40, true))
            domanda(s.id, s.domanda, s.blocco, s.capitolo, s.indice, s.risposta);
        archivioScuola();
        // The stick window deals the scheme's chapters when it takes the student's licence kind.
        ShuffleArrCapitoliEsame(chapterSchemeFor(mqAuto), random);
    }
};

TEST_F(StickExamSheetsTest, WholeSheetsOfTheSchemeWithNoQuestionTwice) {
    TArrDomkeySeq arr{};
    arr[ksNormali].NumeroDomande = 5;
    // 65 / 30 gives two whole sheets, and the remaining five questions are not written: 60 exam
    // questions are expected although 70 in all were asked for.
    arr[ksEsame].NumeroDomande = 65;              // two sheets of 30 and 5 left over
    // A marker value. Composing sheets for the stick must leave the session's own exam sheet as it
    // was.
    session.ArrDomandeEsame()[1].IdMaster = 4242; // the quiz form's sheet
    QString nome;
    ASSERT_TRUE(archivio.MakeKeyArchive(cartella(), scuola, studente, arr, 70, nome));
    EXPECT_EQ(session.ArrDomandeEsame()[1].IdMaster, 4242);

    ClientDataSet key;
    ASSERT_TRUE(key.LoadFromFile(nome));
    QList<int> esame;
    QStringList capitoli;
    int normali = 0;
    for (key.First(); !key.Eof(); key.Next()) {
        const QString tag = key.FieldByName("TagSk").AsString();
        if (tag == "N")
            ++normali;
        if (tag != "E")
            continue;
        const int id = key.FieldByName("IdMaster").AsInteger();
        esame << id;
        capitoli << key.FieldByName("Capitolo").AsString();
        ASSERT_TRUE(scuola.Locate(QStringLiteral("nRec"), key.FieldByName("TagRc").AsString().toInt()));
        EXPECT_EQ(scuola.FieldByName("IdMaster").AsInteger(), id);
        // An exam question on a new stick has not been answered, so it has no date yet.
        EXPECT_TRUE(key.FieldByName("dtEsame").IsNull());
    }
    EXPECT_EQ(normali, 5);
    ASSERT_EQ(esame.size(), 60);
    EXPECT_EQ(QSet<int>(esame.begin(), esame.end()).size(), 60) << "no question on two sheets";
    QStringList schema = chapterScheme(chapterSchemeFor(mqAuto));
    // Both lists are sorted because a sheet must hold the scheme's chapters, each as often as the
    // scheme does, in whatever order they were drawn.
    schema.sort();
    for (int foglio = 0; foglio < 2; ++foglio) {
        // The sheets lie one after the other in the file: questions 0 to 29 are the first and 30
        // to 59 the second.
        QStringList questo = capitoli.mid(foglio * 30, 30);
        questo.sort();
        EXPECT_EQ(questo, schema) << "sheet " << foglio;
    }
}

// Every kind from one seed, on the demo master with doubtful and wrong answers still open: the
// draws, their order and every byte of the two files are fixed by the seed, so a faster build must
// write exactly these bytes.
TEST_F(StickExamSheetsTest, TheSameSeedWritesTheSameBytes) {
    for (const demo::DemoTopic& t : demo::topicsOf(*demo::demoMasterFor(mqAuto)))
        studentSession().ArrArgomenti.append(TArgomento{t.argomento, t.indice, {}, {}, 0, 0, 0});
    const QDateTime ieri = time.clock.now().addDays(-1);
    for (scuola.First(); !scuola.Eof(); scuola.Next()) {
        const int n = scuola.RecNo();
        if (n % 7 != 0 && n % 11 != 0)
            continue;
        // A record number divisible by both goes to the doubtful ones: 14 and 77 become Dubbie, 22
        // becomes Errori.
        const QString tipo = n % 7 == 0 ? "Dubbie" : "Errori";
        scuola.Edit();
        scuola.FieldByName("dt" + tipo).SetAsDateTime(ieri);
        scuola.FieldByName("rs" + tipo).SetAsBoolean(false);
        scuola.Post();
    }
    TArrDomkeySeq arr{};
    // All five kinds are used at once, and their counts add up to the 175 passed below.
    arr[ksNormali].NumeroDomande = 40;
    arr[ksNormali].SetArgomentiCk = 0b1110; // topics 1 to 3
    arr[ksDifficili].NumeroDomande = 20;
    arr[ksDubbie].NumeroDomande = 30;
    arr[ksErrori].NumeroDomande = 25;
    arr[ksEsame].NumeroDomande = 60;
    QString nome;
    ASSERT_TRUE(archivio.MakeKeyArchive(cartella(), scuola, studente, arr, 175, nome));
    // Uses EXPECT_TRUE because the function returns a value, which the ASSERT form does not allow.
    const auto sha = [](const QString& file) {
        QFile f(file);
        EXPECT_TRUE(f.open(QIODevice::ReadOnly));
        return QCryptographicHash::hash(f.readAll(), QCryptographicHash::Sha256).toHex().toStdString();
    };
    // Covers the dates in the file as well as the draws, so it holds only while the fixture's
    // clock gives the same time on each run. A wanted change to the fields, their order or the
    // drawing needs new digests.
    EXPECT_EQ(sha(nome), "fa9a6bb9c599efb78056aa5590885d0cac795d43b0db2ce81b359f03ea54a28b");
    EXPECT_EQ(sha(cartella() + "Allievo.dat"), "a1f21372691086f5d557ee1de2642c47110d757118d25e058d3f9de23ba1f9ae");
}

} // namespace
