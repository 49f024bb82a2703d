/*
 * Builds a stick archive for one student from a question master and that student's school archive,
 * then reads back what was written. The fixture makes the questions, lets the session derive the
 * school file from them, and marks some school records in memory before that data set goes to the
 * archive builder. The builder reports progress through a callback whose return value can stop it.
 * The tests follow a complete build record by record, then a stopped one and one whose questions
 * have gone from the master.
 */
#include "StickFixture.h"

#include "admin/StickArchive.h"
#include "engine/QuizSession.h"
#include "engine/RandomSource.h"

#include <QFile>
#include <QRegularExpression>
#include <QSet>

namespace {

// A master of 40 statements and the student's school archive built from it, with 6 doubtful and
// 4 wrong answers still open.
class StickArchiveTest : public StickTest {
protected:
    StickArchiveTest() {
        ClientDataSet& master = session.CdsMaster();
        for (const char* f : {"Id", "Domanda"})
            master.AddFieldDef(QLatin1String(f), FieldKind::Integer);
        for (const char* f : {"Blocco", "Capitolo", "Indice", "Difficolta"})
            master.AddFieldDef(QLatin1String(f), FieldKind::String, 4);
        master.AddFieldDef(QStringLiteral("Risposta"), FieldKind::Boolean);
        // EXPECT_ is used here because a GoogleTest ASSERT_ macro returns from the function, which
        // a constructor does not allow.
        EXPECT_TRUE(master.CreateDataSet());
        for (int id = 1; id <= 40; ++id) {
            master.Append();
            master.FieldByName("Id").SetAsInteger(id);
            // Question 12, for example, gets Domanda 0, Blocco "12", Indice "B01" and Risposta
            // true. The rule that an even id means true is checked again on the finished stick.
            master.FieldByName("Domanda").SetAsInteger(id % 3);
            master.FieldByName("Blocco").SetAsString(QString::number(id));
            master.FieldByName("Capitolo").SetAsString("01");
            master.FieldByName("Indice").SetAsString(id <= 20 ? "B01" : "B02");
            master.FieldByName("Risposta").SetAsBoolean(id % 2 == 0);
            master.Post();
        }
        EXPECT_TRUE(session.MakeDataSet(GetNameArkAllievo(2), &master, true));
        EXPECT_TRUE(scuola.LoadFromFile(GetNameArkAllievo(2)));
        for (scuola.First(); !scuola.Eof(); scuola.Next()) {
            const int id = scuola.FieldByName("IdMaster").AsInteger();
            // Ids 11 to 16 get an open doubt and 31 to 34 an open error: a date with a False
            // result. The marks live in scuola alone, as it is not saved back, so the build has to
            // be given this data set and not the file.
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
        OperateMode = omVtScServer;
        // Returning true asks for a stop. With fermaDopo at 5 the sixth call is the first to do
        // so; a negative value never stops.
        archivio.AvanzaProgresso = [this](int p) {
            posizioni << p;
            return fermaDopo >= 0 && posizioni.size() > fermaDopo;
        };
    }

    QString cartella() const { return folder.path() + "CustomKey/"; }

    QuizSession session;
    SeededRandomSource random{7};
    // Built from session and random, so it must stay declared after both.
    TStickArchive archivio{session, random};
    ClientDataSet scuola;
    QList<int> posizioni;
    int fermaDopo = -1;
    TStickArchive::Studente studente{2, "BIANCHI", "GIULIA", "AB", 1};
};

TEST_F(StickArchiveTest, EveryKindTaggedWithItsSchoolRecord) {
    TArrDomkeySeq arr{};
    arr[ksNormali].NumeroDomande = 10;
    arr[ksDifficili].NumeroDomande = 0;
    arr[ksDubbie].NumeroDomande = 3;
    arr[ksErrori].NumeroDomande = 4;
    QString nome;
    ASSERT_TRUE(archivio.MakeKeyArchive(cartella(), scuola, studente, arr, 17, nome));
    EXPECT_EQ(nome, cartella() + "VTK0002.RKD");
    EXPECT_EQ(posizioni.last(), 450);

    ClientDataSet key;
    ASSERT_TRUE(key.LoadFromFile(nome));
    QHash<QString, int> perTipo;
    QSet<int> normali;
    for (key.First(); !key.Eof(); key.Next()) {
        const QString tag = key.FieldByName("TagSk").AsString();
        ++perTipo[tag];
        const int id = key.FieldByName("IdMaster").AsInteger();
        // TagRc is the school record of the same question.
        ASSERT_TRUE(scuola.Locate(QStringLiteral("nRec"), key.FieldByName("TagRc").AsString().toInt()));
        EXPECT_EQ(scuola.FieldByName("IdMaster").AsInteger(), id);
        const bool segnata = tag == "B" || tag == "R";
        // A B record must have its dtDubbie and an R record its dtErrori. An N record is looked up
        // under dtErrori too, and there the date must be empty.
        EXPECT_EQ(!key.FieldByName(tag == "B" ? "dtDubbie" : "dtErrori").IsNull(), segnata) << tag.toStdString();
        if (tag == "N")
            normali.insert(id);
        if (tag == "B")
            EXPECT_TRUE(id > 10 && id <= 16);
        if (tag == "R")
            EXPECT_TRUE(id > 30 && id <= 34);
        EXPECT_EQ(key.FieldByName("Risposta").AsBoolean(), id % 2 == 0);
    }
    // The whole hash is compared, so a single D record would fail it, none having been asked for.
    // The counts add up to the 17 passed to the build.
    EXPECT_EQ(perTipo, (QHash<QString, int>{{"N", 10}, {"B", 3}, {"R", 4}}));
    EXPECT_EQ(normali.size(), 10) << "no question drawn twice while others are left";
    // Records 1..7 carry the student's custom record.
    ASSERT_TRUE(key.Locate(QStringLiteral("nRec"), 2));
    EXPECT_FALSE(key.FieldByName("Info").AsString().isEmpty());
    ClientDataSet conferma;
    ASSERT_TRUE(conferma.LoadFromFile(nome));
    EXPECT_EQ(InfoCustomAllievo.Cogn_Allievo, "BIANCHI");

    QFile dat(cartella() + "Allievo.dat");
    ASSERT_TRUE(dat.open(QIODevice::ReadOnly));
    const QStringList righe = QString::fromLatin1(dat.readAll()).split(QRegularExpression("\r?\n"));
    // The line checked next is the eleventh, index 10, so the size must be asserted before it is
    // read.
    ASSERT_GE(righe.size(), 11);
    EXPECT_EQ(righe.at(10), "--------");
}

TEST_F(StickArchiveTest, AStopSavesNothingAndAMissingMasterQuestionFails) {
    TArrDomkeySeq arr{};
    arr[ksNormali].NumeroDomande = 10;
    fermaDopo = 5;
    QString nome;
    EXPECT_FALSE(archivio.MakeKeyArchive(cartella(), scuola, studente, arr, 10, nome));
    EXPECT_FALSE(QFileInfo::exists(nome)) << "the archive made at the start goes";
    EXPECT_FALSE(QFileInfo::exists(cartella() + "Allievo.dat"));

    // A question gone from the master: the build fails.
    fermaDopo = -1;
    session.CdsMaster().First();
    // The loop has no Next() because deleting brings the following record under the cursor. scuola
    // keeps its 40 records, whose IdMaster values now match nothing in the master.
    while (!session.CdsMaster().Eof())
        session.CdsMaster().Delete();
    EXPECT_FALSE(archivio.MakeKeyArchive(cartella(), scuola, studente, arr, 10, nome));
}

} // namespace
