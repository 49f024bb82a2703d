/*
 * Tests deleting students and resetting their archives, from the question asked to the files and
 * calls that follow. Answers are queued in the script before the command runs, in the order its
 * boxes will appear. Deletions work on real files in the test folder, while resets go to a hook
 * that records the call and can refuse it. The last test uses the plain register fixture instead
 * and resets a demo student for real, to see that the logged-in student's session survives.
 */
#include "RegisterFixture.h"

#include "core/InstallPaths.h"
#include "core/StudentSession.h"
#include "dataset/ClientDataSet.h"
#include "demo/DemoTree.h"
#include "register/model/EliminaAzzeraAllievi.h"
#include "students/AllieviFile.h"

#include <QDir>

namespace {

// One request as the reset hook received it; the list keeps them in call order, which shows how
// far a run went.
struct ResetCall {
    QString codice;
    TTipoSequenza tipo;
    TModalitaQuiz modo;
    bool perArgomento;
};

} // namespace

class EliminaAzzeraTest : public RegisterTest {
protected:
    // Sorted by code, row n shows student 000n, so the row numbers passed to the commands can be
    // read as codes. The categories differ so that the quiz mode derived from each can be checked.
    EliminaAzzeraTest() {
        writeStudents({{"0001", "Rossi", "Anna", "B", {}},
                       {"0002", "Bianchi", "Luca", "QX", {}},
                       {"0003", "Verdi", "Sara", "B", {}},
                       {"0004", "Neri", "Ugo", "C", {}}});
        situa.LoadSituazione(AllieviGrid::ColCodice);
        comandi.hooks.resetArkAllievo = [this](const QString& codice, TTipoSequenza tipo, TModalitaQuiz modo,
                                               bool perArgomento) {
            // Recorded before the refusal is decided, so a failing student is in the list too.
            resets.append({codice, tipo, modo, perArgomento});
            return !failing.contains(codice);
        };
    }

    // A student whose archive cannot be removed: a folder stands where the file was.
    static void blockArchiveOf(int codice) {
        // The file has to go first, because mkpath can't make a folder under a name in use. The
        // inner folder x keeps it from being empty, so neither a file removal nor a plain folder
        // removal succeeds.
        const QString name = GetNameArkAllievo(codice);
        QFile::remove(name);
        ASSERT_TRUE(QDir().mkpath(name + QStringLiteral("/x")));
    }

    // Each entry is the code followed by its presence letter, such as 0001S; a list that can't be
    // loaded gives no entries.
    QStringList codesInList() const {
        FileAllievi lista;
        QStringList codes;
        if (lista.carica(listFile()))
            for (int i = 0; i < lista.count(); ++i)
                codes << lista.record(i).Codice + QLatin1Char(lista.record(i).Presenza);
        return codes;
    }

    TEliminaAzzeraAllievi comandi{situa};
    QList<ResetCall> resets;
    QStringList failing;
};

TEST_F(EliminaAzzeraTest, StudentsNotRemovedAreNamedInOneBoxInTheOrderTheyWereSelected) {
    // Students 3 and 1 fail with 2 between them, so the run must go on after a failure and still
    // delete 2.
    blockArchiveOf(3);
    blockArchiveOf(1);
    script.pushAnswer(QStringLiteral("Si"));
    for (int box = 0; box < 3; ++box) // each failure's own box, then the summary
        script.pushAnswer(QStringLiteral("Ok"));
    comandi.TbDelClick({3, 2, 1}); // selected bottom-up

    const QList<ShownDialog>& shown = script.shownDialogs();
    ASSERT_FALSE(shown.isEmpty());
    EXPECT_EQ(shown.first().caption, QStringLiteral("Rimozione allievi selezionati"));
    EXPECT_TRUE(
        shown.first().text.contains(QStringLiteral("Si desidera realmente eliminare i 3 allievi selezionati?")));
    // Both the plural and the singular wording are collected, so a second summary of either form
    // would break the comparison below.
    QStringList summaries;
    for (const ShownDialog& d : shown)
        if (d.text.contains(QStringLiteral("non sono stati rimossi")) || d.text.contains(QStringLiteral("non è stato")))
            summaries << d.text;
    EXPECT_EQ(summaries, QStringList({QStringLiteral("Attenzione, gli allievi 0003 e 0001 non sono stati rimossi.")}));
    EXPECT_FALSE(QFile::exists(GetNameArkAllievo(2)));
    // All three codes leave the list, including the two whose archives stayed on disk and are
    // named in the summary.
    EXPECT_EQ(column(AllieviGrid::ColCodice), QStringList({"0004"})) << "the register shows the list as saved";
    EXPECT_TRUE(script.problems().isEmpty()) << qPrintable(script.problems().join('\n'));
}

TEST_F(EliminaAzzeraTest, TheSentenceNamesOneOrManyStudents) {
    // One code changes the whole sentence to the singular; several are joined by commas, with "e"
    // before the last.
    EXPECT_EQ(TEliminaAzzeraAllievi::TestoNonRimossi({"0007"}),
              QStringLiteral("Attenzione, l'allievo con il codice 0007 non è stato rimosso."));
    EXPECT_EQ(TEliminaAzzeraAllievi::TestoNonRimossi({"0001", "0002", "0009"}),
              QStringLiteral("Attenzione, gli allievi 0001, 0002 e 0009 non sono stati rimossi."));
}

TEST_F(EliminaAzzeraTest, NoOrAnotherOperationChangesNothing) {
    // The bytes of the list are compared at the end, so even a rewrite with the same students in
    // another form would show.
    const QByteArray before = readFile(listFile());
    script.pushAnswer(QStringLiteral("No"));
    comandi.TbDelClick({1});
    EXPECT_TRUE(
        script.shownDialogs().last().text.contains(QStringLiteral("Si desidera realmente eliminare l'allievo 0001?")));

    // AppOperation is global: while it holds another operation, both commands must return before
    // asking anything. It is put back by hand for the checks that follow.
    AppOperation = opBackup;
    comandi.TbDelClick({1, 2});
    EXPECT_FALSE(comandi.ResetArchivi({1}, tsAll, false));
    AppOperation = opNone;

    EXPECT_EQ(readFile(listFile()), before);
    EXPECT_TRUE(resets.isEmpty());
    // The single question counted is the one answered No above.
    int questions = 0;
    for (const ShownDialog& d : script.shownDialogs())
        questions += d.caption == QStringLiteral("Rimozione allievi selezionati") ||
                     d.caption == QStringLiteral("Azzeramento archivi");
    EXPECT_EQ(questions, 1) << "no question while a backup runs";
}

TEST_F(EliminaAzzeraTest, AResetStopsAtTheFirstFailureAndShowsTheErrorColours) {
    failing = QStringList({"0002"});
    script.pushAnswer(QStringLiteral("Si"));
    EXPECT_FALSE(comandi.ResetArchivi({4, 2, 1}, tsEsame, false));

    // Rows 4, 2 and 1 were asked for; 0002 fails, so 0001 is not reached and two calls remain.
    ASSERT_EQ(resets.size(), 2);
    EXPECT_EQ(resets[0].codice, "0004");
    EXPECT_EQ(resets[0].modo, mqSuperC);
    EXPECT_EQ(resets[1].codice, "0002");
    EXPECT_EQ(resets[1].modo, mqCqc1M) << "the older professional-competence kind is reset as goods";
    EXPECT_EQ(resets[1].tipo, tsEsame);
    EXPECT_TRUE(situa.ColoriErrore);
    EXPECT_TRUE(script.shownDialogs().first().text.contains(
        QStringLiteral("Si intende azzerare i databases dei 3 allievi selezionati?")));
}

TEST_F(EliminaAzzeraTest, ASingleResetAsksForThatStudent) {
    script.pushAnswer(QStringLiteral("Si"));
    // The flag for a reset by topic must reach the hook as given, and a success leaves the error
    // colours off.
    EXPECT_TRUE(comandi.ResetArchivi({3}, tsDubbia, true));
    ASSERT_EQ(resets.size(), 1);
    EXPECT_EQ(resets[0].codice, "0003");
    EXPECT_TRUE(resets[0].perArgomento);
    EXPECT_EQ(script.shownDialogs().first().caption, QStringLiteral("Azzeramento archivi"));
    EXPECT_TRUE(script.shownDialogs().first().text.contains(
        QStringLiteral("Si intende azzerare il database dell'allievo 0003? ")));
    EXPECT_FALSE(situa.ColoriErrore);
}

// A real reset of another student than the logged-in one, on the demo school.
TEST_F(RegisterTest, ResettingAStudentsSheetsLeavesTheLoggedInStudentsStateAlone) {
    const QString root = folder.path() + QStringLiteral("demo/");
    demo::DemoTreeOptions options;
    options.small = true;
    QString error;
    ASSERT_TRUE(demo::buildDemoTree(root, options, &error)) << error.toStdString();
    // The archive and list names are built from these paths, so they must point into the demo tree
    // before the reset runs.
    installPaths().PathRdb = installPaths().PathMst = root;
    installPaths().PathStu = root + QStringLiteral("Allievi/");
    installPaths().PathAll = root + QStringLiteral("Schede/");

    // The session is filled with another student's code, language, mode and topic, so anything the
    // reset of 0001 leaves behind in it would be noticed.
    studentSession().ModoQuiz = mqCapB;
    TArgomento argomento;
    argomento.Indice = QStringLiteral("K1");
    studentSession().ArrArgomenti = {argomento};
    studentSession().CodiceAllievo = 7;
    studentSession().IdLingua = 2;
    studentSession().ArchivioAllievoAperto = true;
    EXPECT_TRUE(ResetArchivioAllievo(QStringLiteral("0001"), tsEsame, mqAuto, false, {}));

    ClientDataSet storico;
    // The history must still load and hold no records: it is emptied, not deleted.
    ASSERT_TRUE(storico.LoadFromFile(GetNameArkStorico(1)));
    EXPECT_EQ(storico.RecordCount(), 0);
    EXPECT_EQ(studentSession().ModoQuiz, mqCapB);
    ASSERT_EQ(studentSession().ArrArgomenti.size(), 1);
    EXPECT_EQ(studentSession().ArrArgomenti[0].Indice, "K1");
    EXPECT_EQ(studentSession().CodiceAllievo, 7);
    EXPECT_EQ(studentSession().IdLingua, 2);
    EXPECT_TRUE(studentSession().ArchivioAllievoAperto);
}
