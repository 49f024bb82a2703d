/*
 * Checks the demo data in three stages: the plans and statements held in memory, the files written
 * from them, and a whole installation tree read back through the program's own readers. The first
 * tests walk the masters and themes without needing a tree. The later ones build a small tree in a
 * temporary folder, add a student's work or an answered stick to it, and then open the resulting
 * archives. The tree has to exist before either addition is written.
 */
#include "demo/DemoTree.h"
#include "core/InstallPaths.h"
#include "dataset/ClientDataSet.h"
#include "demo/DemoAnsweredStick.h"
#include "demo/DemoCatalogue.h"
#include "demo/DemoMasters.h"
#include "demo/DemoStatements.h"
#include "platform/Cp1252.h"
#include "demo/DemoStudentWork.h"
#include "students/AllieviFile.h"
#include "students/InfoCustomRecord.h"
#include "students/StoredDetail.h"
#include "support/TestEnvironment.h"
#include "toolbox/TrkTools.h"

#include <QDir>
#include <QFile>
#include <QHash>
#include <QSet>

#include <gtest/gtest.h>

namespace {

TEST(DemoTree, EveryMasterReachesItsMinimumWithUsableStatements) {
    for (const demo::DemoMaster& plan : demo::demoMasters()) {
        SCOPED_TRACE(plan.fileName.toStdString());
        // The topics are collected first because the statements below refer to them by their
        // indice.
        const QList<demo::DemoTopic> topics = demo::topicsOf(plan);
        EXPECT_LE(topics.size(), 31);
        QSet<QString> topicKeys;
        for (const demo::DemoTopic& topic : topics)
            topicKeys.insert(topic.indice);
        // A set drops duplicates, so equal sizes prove that no two topics share an indice.
        EXPECT_EQ(topicKeys.size(), topics.size());

        const QList<demo::DemoStatement> statements = demo::fullSizeStatements(plan);
        EXPECT_GE(statements.size(), plan.minRecords);
        EXPECT_LE(statements.size(), 9999);
        QSet<QString> chapters;
        QSet<QString> texts;
        QHash<QString, QList<bool>> blocks;
        for (int i = 0; i < statements.size(); ++i) {
            const demo::DemoStatement& s = statements[i];
            // Ids run without gaps from 1 in list order: the statement at position 0 has Id 1.
            ASSERT_EQ(s.id, i + 1);
            ASSERT_TRUE(topicKeys.contains(s.indice));
            ASSERT_LE(s.blocco.size(), 7);
            ASSERT_LE(s.figura, demo::figureCount(false));
            chapters.insert(s.capitolo);
            texts.insert(s.testo[0]);
            blocks[s.blocco].append(s.risposta);
            // Index 0 is the base text, already collected above. The plan's translated flag sits
            // in the loop condition, so a master without translations skips the loop entirely.
            for (int lang = 1; lang < demo::TextLanguages && plan.translated; ++lang)
                ASSERT_FALSE(s.testo[lang].isEmpty());
        }
        // Comparing the number of different chapters used with the number planned catches a
        // chapter left without statements.
        EXPECT_EQ(chapters.size(), plan.chapters.size());
        EXPECT_EQ(texts.size(), statements.size()); // no statement is said twice
        for (const QList<bool>& answers : blocks) {
            // In this style a blocco is no group of three, so the size rule below does not apply
            // to it.
            if (plan.style == demo::BlockStyle::Statements)
                continue;
            // The other styles group statements in threes under one blocco. For one-true triplets
            // the answers must be, for example, false, true, false; two true answers or none would
            // fail.
            ASSERT_EQ(answers.size(), 3);
            if (plan.style == demo::BlockStyle::OneTrueTriplets) {
                ASSERT_EQ(answers.count(true), 1);
            }
        }
    }
}

TEST(DemoTree, AbMasterHas25ChaptersAndPassesTheFileProbe) {
    const demo::DemoMaster& plan = *demo::demoMasterFor(mqAuto);
    EXPECT_EQ(plan.chapters.size(), 25);
    EXPECT_TRUE(plan.translated);
    TestFolder folder;
    QString error;
    const QString master = folder.file(plan.fileName);
    const QString topics = folder.file(plan.topicsFile);
    // Both files are written from the same plan, so the probes below see a matching pair of master
    // and topic list.
    ASSERT_TRUE(demo::writeMaster(master, plan, demo::fullSizeStatements(plan), &error)) << error.toStdString();
    ASSERT_TRUE(demo::writeTopicList(topics, plan, demo::topicsOf(plan), &error)) << error.toStdString();
    EXPECT_TRUE(rkTools.TestRkd(master, 7144));
    EXPECT_TRUE(rkTools.TestXml(topics));
}

TEST(DemoTree, TextsSurviveTheMastersCodePage) {
    // Walks both theme families down to the single situation. A character outside the code page
    // could not be stored in a master, so the failing text itself is printed.
    for (demo::ThemeFamily family : {demo::ThemeFamily::Base, demo::ThemeFamily::Professional})
        for (const demo::Theme& theme : demo::themes(family))
            for (const demo::Texts& situation : theme.situations)
                for (int lang = 0; lang < 3; ++lang) // Slovenian loses its č on the way, by design
                    EXPECT_TRUE(platform::cp1252::canEncode(situation[lang])) << situation[lang].toStdString();
}

// 0002 reads the A and B questions in French, 0004 the C questions in German.
TEST(DemoTree, TheForeignStudentsMastersCarryTheirLanguages) {
    for (TModalitaQuiz mode : {mqAuto, mqSuperC}) {
        const demo::DemoMaster& plan = *demo::demoMasterFor(mode);
        EXPECT_TRUE(plan.translated) << plan.fileName.toStdString();
        const demo::DemoStatement first = demo::fullSizeStatements(plan).first();
        // Index 2 is a translation and index 0 the base text; equality would mean the base text
        // had merely been copied across.
        EXPECT_NE(first.testo[2], first.testo[0]);
    }
}

TEST(DemoTree, InstallationIsCompleteAndNeverOverwritten) {
    TestFolder folder;
    const QString root = folder.file(QStringLiteral("tree/"));
    // An existing folder without files must not count as an installation, otherwise the first
    // build would be refused.
    QDir().mkpath(root + QStringLiteral("Program")); // prepared by the caller: still empty
    demo::DemoTreeOptions options;
    options.small = true;
    QString error;
    ASSERT_TRUE(demo::buildDemoTree(root, options, &error)) << error.toStdString();
    // Samples the separate parts of an installation: masters, topic list, pictures, book, student
    // list, program and client settings, and student archives.
    for (const char* file : {"NQM2016.RKD", "ARG2013.XML", "KQM2020.RKD", "Signal/1.JPG", "Book/BKM2013.PIM",
                             "Allievi/Allievi.rec", "Program/Vantorigo.xml", "Program/Signal.pim",
                             "Client/Program/Vantorigo.xml", "Schede/NQA0001.RKD", "Schede/STS0006.RKD"})
        EXPECT_TRUE(QFile::exists(root + QLatin1String(file))) << file;
    EXPECT_TRUE(QDir(root + QStringLiteral("Schede")).exists());
    // Every student of the list has his archives from the start, so "Check files" passes.
    for (int code = 1; code <= 8; ++code)
        for (const char* kind : {"NQA", "STS"})
            EXPECT_TRUE(QFile::exists(
                root + QStringLiteral("Schede/%1%2.RKD").arg(QLatin1String(kind)).arg(code, 4, 10, QLatin1Char('0'))))
                << kind << code;
    // The server keeps its crossroads: the sticks it writes carry that table.
    EXPECT_TRUE(rkTools.TestCds(root + QStringLiteral("Program/rk_cross.cds")));

    // The same root now holds files, so an identical second call must refuse and say why.
    EXPECT_FALSE(demo::buildDemoTree(root, options, &error));
    EXPECT_TRUE(error.contains(QStringLiteral("contiene già dei file")));
}

namespace {

// Returns void because ASSERT_TRUE leaves the function with a plain return. That ends this helper
// alone, so callers wrap it in ASSERT_NO_FATAL_FAILURE to stop as well.
void buildSmallDemoTree(const QString& root) {
    demo::DemoTreeOptions options;
    options.small = true;
    QString error;
    ASSERT_TRUE(demo::buildDemoTree(root, options, &error)) << error.toStdString();
}

} // namespace

// Every student of the demo reads back, through the program's readers, what a student the
// program makes carries: the volumes of a new student, and in his archive the permit expiry the
// register reads from the list (student 0001 with the practice the full tree gives him).
TEST(DemoTree, StudentsReadBackTheVolumesOfANewStudentAndTheListsPermitExpiry) {
    TestFolder folder;
    const QString root = folder.file(QStringLiteral("tree/"));
    ASSERT_NO_FATAL_FAILURE(buildSmallDemoTree(root));
    QString error;
    // Gives student 1 a practice history at a fixed moment, so the result does not depend on the
    // day the test runs. It must come before the archives are read, since it changes one of them.
    ASSERT_TRUE(demo::writeStudentWork(root, 1, demo::demoStudentWork(), QDateTime(QDate(2026, 11, 30), QTime(10, 0)),
                                       &error))
        << error.toStdString();

    FileAllievi list;
    ASSERT_TRUE(list.carica(root + QStringLiteral("Allievi/Allievi.rec"))) << list.errore().toStdString();
    ASSERT_EQ(list.count(), 8);
    // The reference is what the program itself gives a new student, so the expected volumes need
    // no copy here.
    const TInfoCustomAllievo newStudent = InfoCustomIniziale(mqAuto);
    for (int i = 0; i < list.count(); ++i) {
        const REC_ALL rec = list.record(i);
        SCOPED_TRACE(rec.Codice.toStdString() + " " + rec.ScadFr.toStdString());
        TInfoCustomAllievo info; // no defaults: every item must come from the archive
        // The archive name is built from the student's code: code 0001 leads to
        // Schede/NQA0001.RKD. The reader must report that the record was read, not merely avoid an
        // error.
        ASSERT_EQ(LeggiInfoCustomDaFile(root + QStringLiteral("Schede/NQA") + rec.Codice + QStringLiteral(".RKD"),
                                        info, &error),
                  LetturaInfoCustom::Letta)
            << error.toStdString();
        EXPECT_EQ(info.VolumeAuQuiz, newStudent.VolumeAuQuiz);
        EXPECT_EQ(info.VolumeMMedia, newStudent.VolumeMMedia);
        // The archive's date is compared with the one worked out from the list. As ISO text two
        // invalid dates are both empty and match, and a mismatch is printed readably.
        EXPECT_EQ(info.DtScadenzaFR.toString(Qt::ISODate).toStdString(),
                  scadenzaFoglioRosa(rec.ScadFr).toString(Qt::ISODate).toStdString());
    }
}

} // namespace

namespace {

// The stick 0002 brings back holds what the stick edition writes: its custom record in the mode of
// her licence, and exam sheets of the stick's type with their questions and answers.
TEST(DemoTree, TheAnsweredStickHoldsWhatTheStickEditionWrites) {
    TestFolder folder;
    const QString root = folder.file(QStringLiteral("tree/"));
    ASSERT_NO_FATAL_FAILURE(buildSmallDemoTree(root));
    QString error;
    // PathRdb is shared by the whole process. It points at the tree while the stick is written and
    // is put back to its default afterwards, so later tests do not look in this temporary folder.
    installPaths().PathRdb = root;
    ASSERT_TRUE(demo::writeAnsweredStick(root, &error)) << error.toStdString();
    installPaths() = InstallPaths();
    const QString stick = root + QStringLiteral("drives/F/Vantorigo/");

    ClientDataSet archivio;
    ASSERT_TRUE(archivio.LoadFromFile(stick + QStringLiteral("VTK0002.RKD")));
    TInfoCustomAllievo info;
    // The record is read from the open data set here, where the test above goes through a file
    // name.
    ASSERT_TRUE(LeggiInfoCustom(archivio, info));
    EXPECT_EQ(info.ModalitaQuiz, mqAuto);

    ClientDataSet storico;
    ASSERT_TRUE(storico.LoadFromFile(stick + QStringLiteral("STK0002.RKD")));
    ASSERT_EQ(storico.RecordCount(), 2);
    // The data set has one current record: First() positions it, Next() moves it on, and
    // FieldByName() reads from wherever it stands.
    for (storico.First(); !storico.Eof(); storico.Next()) {
        EXPECT_EQ(storico.FieldByName(QStringLiteral("TypScheda")).AsInteger(), 2);
        EXPECT_EQ(storico.FieldByName(QStringLiteral("TotDomande")).AsInteger(), 30);
        const QString lista = storico.FieldByName(QStringLiteral("List_IdMaster_Risp_Ok")).AsString();
        // A question contributes one opening bracket to the list, so counting brackets counts
        // questions.
        EXPECT_EQ(lista.count(QLatin1Char('[')), 30);
        // Entries ending in _F] are the wrong answers, and the stored error total must agree with
        // them: with three such entries ErrScheda has to be 3.
        EXPECT_EQ(lista.count(QStringLiteral("_F]")), storico.FieldByName(QStringLiteral("ErrScheda")).AsInteger());
    }
}

} // namespace
