/*
 * Checks the backup of a school's data from packing to restore, on real files in a temporary
 * folder. EseguiFullBackup() writes one container from the students and archives folders,
 * RipristinoFullBakup() puts one back after a question, and AutoBackup() decides by itself whether
 * a backup is due and which numbered file it goes to. The tests compare entry names, log lines,
 * scripted boxes and snapshots of both folders. The fixture's fake clock moves only when a test
 * advances it, so dates and file names can be stated exactly.
 */
#include "TrkBackupFixture.h"

#include "backup/BackupRestore.h"
#include "backup/VtbWriter.h"
#include "core/InstallPaths.h"
#include "demo/DemoTree.h"
#include "maintenance/model/InfoBakUpd.h"
#include "support/FileTimes.h"

#include <QRegularExpression>

// The order goes by student, not by file name: sorted by name, NQA0360.RKD would come before
// STS0001.RKD. Within a student the archive precedes its history, and 0002, who has a stick
// archive, keeps his place between 0001 and 0360.
TEST_F(TrkBackupTest, FullBackupPacksTheListThenEachStudentInCodeOrder) {
    school();
    QList<int> bar;
    // Ranges are stored negated so that both hooks can share one list and their relative order is
    // kept. In the expected list -8 is therefore a range with maximum 8, and 1 to 9 are positions,
    // one for each of the nine entries. A 0 could come from either hook.
    backup.hooks.progressRange = [&](int maximum) { bar.append(-maximum); };
    backup.hooks.progressPosition = [&](int position) { bar.append(position); };
    const QString file = installPaths().PathBak + "manuale.vtb";
    QDir().mkpath(installPaths().PathBak);

    ASSERT_TRUE(backup.EseguiFullBackup(file));
    EXPECT_EQ(entryNames(file),
              QStringList({"Allievi.rec", "Allievi0.Rec", "Allievi1.Rec", "NQA0001.RKD", "STS0001.RKD", "VTK0002.RKD",
                           "STK0002.RKD", "NQA0360.RKD", "STS0360.RKD"}));
    EXPECT_EQ(backup.Status, bsFatto);
    EXPECT_EQ(bar, QList<int>({0, -8, 1, 2, 3, 4, 5, 6, 7, 8, 9, 0}));
    // The number logged counts students, not files: 0001, 0002 and 0360 make 3, though nine files
    // were packed.
    EXPECT_TRUE(logTexts(">STATUS:")
                    .contains("UrkUtils/TrkBackup.EseguiFullBackup() > End full backup = True - File: " + file +
                              " - Num.allievi: 3"));
    EXPECT_EQ(Opzioni.DataLastBackup, time.clock.now());
    EXPECT_TRUE(script.shownTexts().isEmpty());
}

TEST_F(TrkBackupTest, MissingCopiesAreSkippedAndAnEmptyFileGetsNoEntry) {
    // The files are put on disk in lower case, yet the entries come out as "Allievi.rec" and
    // "NQA0001.RKD": files are found whatever their case and packed under the program's own
    // spelling.
    BackupTree::put(installPaths().PathStu + "allievi.rec", "lista");
    BackupTree::put(installPaths().PathStu + "Allievi1.Rec", {});
    BackupTree::put(installPaths().PathAll + "nqa0001.rkd", "archivio");
    const QString file = installPaths().PathBak + "b.vtb";

    ASSERT_TRUE(backup.EseguiFullBackup(file));
    EXPECT_EQ(entryNames(file), QStringList({"Allievi.rec", "NQA0001.RKD"}));
    // Three kinds of absence are told apart. The missing history STS0001.RKD raises an alert, the
    // missing list copy Allievi0.Rec is only noted as status, and the empty Allievi1.Rec appears
    // in neither log, just without an entry.
    const QStringList alerts = logTexts(">ALERTS:");
    ASSERT_EQ(alerts.size(), 1) << "a copy of the list the installation never made is no alert";
    EXPECT_TRUE(alerts[0].endsWith("STS0001.RKD")) << qPrintable(alerts[0]);
    const QStringList noted = logTexts(">STATUS:").filter("Copia dell'elenco allievi non presente");
    ASSERT_EQ(noted.size(), 1);
    EXPECT_TRUE(noted[0].endsWith("Allievi0.Rec")) << qPrintable(noted[0]);
}

// The students list is the one file a backup cannot do without: an archive alone is not enough.
// Two boxes follow, first the cause and then the failure of the whole operation.
TEST_F(TrkBackupTest, WithoutStudentsListTheBackupFailsAndLeavesNoFile) {
    BackupTree::put(installPaths().PathAll + "NQA0001.RKD", "archivio");
    const QString file = installPaths().PathBak + "b.vtb";
    EXPECT_FALSE(backup.EseguiFullBackup(file));
    EXPECT_EQ(backup.Status, bsErrore);
    EXPECT_FALSE(QFileInfo::exists(file));
    const QStringList boxes = script.shownTexts();
    ASSERT_EQ(boxes.size(), 2);
    EXPECT_TRUE(boxes[0].startsWith("Attenzione, l'archivio degli allievi non è stato rilevato."));
    EXPECT_TRUE(boxes[1].startsWith("Attenzione, è avvenuto un errore durante l'operazione di backup,"));
    // A failed backup must not count as the last one, so the date stays null.
    EXPECT_EQ(Opzioni.DataLastBackup, DataNulla);
}

TEST_F(TrkBackupTest, DeclinedQuestionWritesNothing) {
    school();
    // The fixture turns the confirming question off; this turns it on again for this test alone.
    ScopedOption ask(Opzioni.Param_EBakUpd, "PConfermaBackup", "Abilitato");
    script.pushAnswer("No");
    EXPECT_FALSE(backup.EseguiFullBackup(installPaths().PathBak + "b.vtb"));
    // Declining is not a failure: the status is bsDafare, where a backup that went wrong leaves
    // bsErrore.
    EXPECT_EQ(backup.Status, bsDafare);
    EXPECT_FALSE(QFileInfo::exists(installPaths().PathBak + "b.vtb"));
    ASSERT_EQ(script.shownDialogs().size(), 1);
    EXPECT_EQ(script.shownDialogs()[0].caption, "Backup completo Vantorigo");
}

TEST_F(TrkBackupTest, RestorePutsTheSchoolBackIntoItsTwoFolders) {
    school();
    const QMap<QString, QByteArray> before = snapshot();
    const QString file = installPaths().PathBak + "b.vtb";
    ASSERT_TRUE(backup.EseguiFullBackup(file));
    // One file is changed in each folder and one is deleted, so the restore has to overwrite as
    // well as recreate.
    BackupTree::put(installPaths().PathStu + "Allievi.rec", "cambiato");
    BackupTree::put(installPaths().PathAll + "STS0360.RKD", "cambiato");
    QFile::remove(installPaths().PathAll + "NQA0001.RKD");
    const QMap<QString, QByteArray> changed = snapshot();

    // Asked first, with what the backup holds; Return, pressed by habit, keeps today's data.
    script.pushKey(Qt::Key_Return);
    EXPECT_FALSE(backup.RipristinoFullBakup(file));
    EXPECT_EQ(snapshot(), changed);
    ASSERT_EQ(script.shownDialogs().size(), 1);
    const ShownDialog question = script.shownDialogs()[0];
    EXPECT_EQ(question.caption, "Ripristino backup Vantorigo");
    // The date shown to the user is the backup file's modification time; the number of students
    // comes from its contents.
    EXPECT_TRUE(question.text.contains("Il backup \"b.vtb\" del " + TestoDataBakUpd(QFileInfo(file).lastModified()) +
                                       " contiene gli archivi di 3 allievi."))
        << qPrintable(question.text);
    EXPECT_TRUE(question.text.contains("saranno sostituiti da quelli del backup")) << qPrintable(question.text);
    EXPECT_TRUE(
        logTexts(">STATUS:")
            .contains("UrkUtils/TrkBackup.RipristinoFullBakup() > Ripristino annullato dall'utente - File: " + file));

    // "Si": restored, and said so.
    script.pushAnswer("Si");
    // "Si" answers the question and "Ok" closes the message that reports the result.
    script.pushAnswer("Ok");
    ASSERT_TRUE(backup.RipristinoFullBakup(file));
    EXPECT_EQ(snapshot(), before);
    EXPECT_TRUE(logTexts(">STATUS:")
                    .contains("UrkUtils/TrkBackup.RipristinoFullBakup() > End ripristino backup = "
                              "True - File: " +
                              file + " - Num.files: 9"));
    // One box from the refused attempt, then the question and the final message of this one, which
    // is why the result is at index 2.
    ASSERT_EQ(script.shownDialogs().size(), 3);
    EXPECT_TRUE(script.shownDialogs()[2].text.startsWith("Ripristino completato: gli archivi di 3 allievi (9 file)"))
        << qPrintable(script.shownDialogs()[2].text);
    // A file that does not exist is turned down without a box, so the count stays at 3; a file
    // that exists but is bad does get an error box, as the next test shows.
    EXPECT_FALSE(backup.RipristinoFullBakup(installPaths().PathBak + "nessuno.vtb"));
    EXPECT_EQ(script.shownDialogs().size(), 3);
    EXPECT_TRUE(script.problems().isEmpty()) << qPrintable(script.problems().join('\n'));
}

// Every container here must be rejected with the school's files exactly as they were, whether the
// fault shows in the names, in the structure or only once data is unpacked.
TEST_F(TrkBackupTest, BadContainersChangeNothingAndSaySo) {
    school();
    const QMap<QString, QByteArray> before = snapshot();
    // A container is just its packed entries one after another, so joining the results of
    // packEntry() is enough to build one with names the program itself would not write.
    auto container = [](const QList<QPair<QString, QByteArray>>& files) {
        QByteArray bytes;
        for (const auto& [name, data] : files)
            bytes += VtbWriter::packEntry(name, data);
        return bytes;
    };
    const QByteArray good = container({{"Allievi.rec", "lista"}, {"NQA0001.RKD", "archivio"}});
    // Sound headers, the students list's stream damaged: it is found while the list is written,
    // the last of the files, after the archive was.
    QByteArray damaged = good;
    // The 11 is the length of "Allievi.rec", the first entry's name, and the sum, 24, falls inside
    // that entry's stream. XOR with a non-zero value always changes the byte. Since the archive
    // has already been written when this is found, the restore must also put the old archive back
    // for the snapshots to match.
    damaged[2 + 11 + 8 + 3] = char(damaged[2 + 11 + 8 + 3] ^ 0x55);
    // Names with a folder part, an absolute path or characters outside ASCII are refused, and so
    // is a plain name that is not one of the school's files. "twice" holds two names that differ
    // only in case and would end up as the same file. One bad entry condemns the container, even
    // when a valid one precedes it.
    const QList<QPair<const char*, QByteArray>> cases = {
        {"parent folder", container({{"Allievi.rec", "lista"}, {"../Allievi.rec", "fuori"}})},
        {"archive in the parent folder", container({{"Allievi.rec", "lista"}, {"../NQA0001.RKD", "fuori"}})},
        {"sub folder", container({{"Allievi.rec", "lista"}, {"Schede/NQA0001.RKD", "x"}})},
        {"absolute", container({{"/tmp/NQA0001.RKD", "x"}})},
        {"dot dot", container({{"..", "x"}})},
        {"non-ASCII", container({{"Allievì.rec", "x"}})},
        {"other file", container({{"Allievi.rec", "lista"}, {"Vantorigo.xml", "x"}})},
        {"twice", container({{"NQA0001.RKD", "a"}, {"nqa0001.rkd", "b"}})},
        {"truncated", good.left(good.size() - 3)},
        {"trailing bytes", good + "xyz"},
        {"damaged stream", damaged},
        {"random", BackupTree::contents(9, 500)},
        {"empty", {}},
    };
    for (const auto& [what, bytes] : cases) {
        const QString file = installPaths().PathBak + "bad.vtb";
        BackupTree::put(file, bytes);
        // Only a stream read while it is written is found after the question.
        if (QByteArray(what) == "damaged stream")
            script.pushAnswer("Si");
        // Apart from the damaged stream, no "Si" is pushed, because these containers are rejected
        // before the user is asked anything.
        EXPECT_FALSE(backup.RipristinoFullBakup(file)) << what;
        EXPECT_EQ(snapshot(), before) << what;
        ASSERT_FALSE(script.shownTexts().isEmpty()) << what;
        EXPECT_TRUE(script.shownTexts().last().startsWith(
            "Attenzione, è avvenuto un errore durante l'operazione di ripristino backup,"))
            << what;
    }
    // snapshot() looks only inside the two data folders, so files that escaped from them are
    // searched for separately. "../Allievi.rec" taken from dati/Allievi/ would land in dati/, and
    // so would "../NQA0001.RKD" from dati/Schede/.
    EXPECT_FALSE(QFileInfo::exists(tmp.path() + "dati/Allievi.rec"));
    EXPECT_FALSE(QFileInfo::exists(tmp.path() + "dati/NQA0001.RKD"));
    EXPECT_FALSE(QFileInfo::exists("/tmp/NQA0001.RKD"));
}

// With " 6 " as the number of backups, the cycle runs over seven names, 00 to 06. The program
// finds its place in it from the files in the folder, so the test controls their times.
TEST_F(TrkBackupTest, AutomaticBackupsRotateThroughTheCycle) {
    ScopedOption hours(Opzioni.Param_EBakUpd, "POreTraAutoBak", " 2 ");
    ScopedOption cycle(Opzioni.Param_EBakUpd, "PNumeroBackup", " 6 ");
    ScopedOption once(Opzioni.Param_EBakUpd, "PEnableAutoBackup", "Disabilitato");
    BackupTree::put(installPaths().PathStu + "Allievi.rec", "lista");
    // Makes one automatic backup and returns the two digits its name starts with. Each round moves
    // the clock three hours on, past the two-hour interval, so that a backup is due every time.
    auto next = [&] {
        time.clock.advanceMs(3 * 3600 * 1000);
        const QStringList before = QDir(installPaths().PathBak).entryList(QDir::Files);
        EXPECT_TRUE(backup.AutoBackup());
        // The backup just written is the newest, as its modification time says.
        QString written;
        for (const QFileInfo& f : QDir(installPaths().PathBak).entryInfoList(QDir::Files, QDir::Time))
            if (written.isEmpty())
                written = f.fileName();
        // The file's times are set to the fake clock, which puts successive backups three hours
        // apart and leaves no doubt about which was written last.
        EXPECT_TRUE(setFileTimes(installPaths().PathBak + written, time.clock.now(), time.clock.now()));
        return written.left(2);
    };
    QStringList order;
    for (int i = 0; i < 8; ++i)
        order << next();
    // An empty folder starts at 01, not 00. After 06 comes 00, and the eighth backup replaces the
    // first, 01.
    EXPECT_EQ(order, QStringList({"01", "02", "03", "04", "05", "06", "00", "01"}));

    // A look into the folder reads "03", or every file at once: the cycle goes on after the one
    // written last all the same.
    time.clock.advanceMs(60 * 1000);
    const QDateTime written03 = QFileInfo(installPaths().PathBak + "03-Vantorigo.vtb").lastModified();
    // Only the access time moves; the modification time is put back as it was. The last backup
    // written is 01, so 02 has to follow; going by access time, the program would take 03 for the
    // latest and write 04.
    ASSERT_TRUE(setFileTimes(installPaths().PathBak + "03-Vantorigo.vtb", time.clock.now(), written03));
    EXPECT_EQ(next(), "02");
    for (const QFileInfo& f : QDir(installPaths().PathBak).entryInfoList(QDir::Files))
        ASSERT_TRUE(setFileTimes(f.filePath(), time.clock.now().addSecs(60), f.lastModified()));
    EXPECT_EQ(next(), "03");
    // Ten backups have been made, but names are reused, so no more than the seven files of the
    // cycle remain.
    EXPECT_EQ(QDir(installPaths().PathBak).entryList(QDir::Files).size(), 7);
}

// BackupDovuto() gets everything it needs as arguments, the present time included, so each row
// stands alone and the limits can be tested to the second.
TEST_F(TrkBackupTest, DueRule) {
    const QDateTime now = time.clock.now();
    struct Row {
        bool enabled;
        // True once the run has made its first automatic backup; from then on only the hours
        // count.
        bool firstDone;
        // Hours that must have passed since the last backup; 0 turns this rule off.
        int hours;
        QDateTime last;
        bool due;
    };
    // The interval is reached at its exact end: with 8 hours, 28740 seconds are too few and 28800
    // are enough. A null date counts as overdue if the hours are not 0, while a date in the future
    // gives a negative interval and so is not due.
    const QList<Row> rows = {
        {true, false, 8, now.addSecs(-60), true},                // first of the run, even one minute after
        {true, true, 8, now.addSecs(-60), false},                // then the hours rule
        {true, true, 8, now.addSecs(-(8 * 60 - 1) * 60), false}, // 7 h 59 min
        {true, true, 8, now.addSecs(-8 * 3600), true},
        {false, false, 8, now.addSecs(-8 * 3600), true},
        {false, false, 0, DataNulla, false},          // " 0 " and not at every start: never
        {false, false, 1, now.addSecs(-3599), false}, // the one-hour guard
        {false, false, 1, now.addSecs(-3600), true},
        {false, false, 2, now.addSecs(3 * 3600), false}, // a last backup in the future
        {false, false, 2, DataNulla, true},
    };
    for (const Row& r : rows)
        EXPECT_EQ(TrkBackup::BackupDovuto(r.enabled, r.firstDone, r.hours, r.last, now), r.due)
            << r.enabled << r.firstDone << r.hours << qPrintable(r.last.toString());
}

TEST_F(TrkBackupTest, AutoBackupOnlyWhileTheLoginShowsAndNothingElseRuns) {
    BackupTree::put(installPaths().PathStu + "Allievi.rec", "lista");
    ScopedOption enabled(Opzioni.Param_EBakUpd, "PEnableAutoBackup", "Abilitato");
    bool loginVisible = false;
    bool busy = true;
    // The hooks capture the two variables by reference, so the assignments further down change
    // what the next AutoBackup() call sees.
    backup.hooks.loginWindowVisible = [&] { return loginVisible; };
    backup.hooks.operazioniAttive = [&] { return busy; };
    EXPECT_FALSE(backup.AutoBackup());
    busy = false;
    AppOperation = opArkedit;
    EXPECT_FALSE(backup.AutoBackup());
    // A refused call must leave the mark of the operation in progress alone; resetting it would
    // make the program look idle while that operation still runs.
    EXPECT_EQ(AppOperation, opArkedit);
    AppOperation = opNone;
    loginVisible = true;
    EXPECT_TRUE(backup.AutoBackup());
    EXPECT_TRUE(backup.PrimoBackupOk);
    EXPECT_EQ(AppOperation, opNone);
    EXPECT_TRUE(QFileInfo::exists(installPaths().PathBak + "01-Vantorigo.vtb"));
    // The clock has not moved: the first backup of the run is done and no time has passed since
    // it, so neither rule makes another one due.
    EXPECT_FALSE(backup.AutoBackup()); // once per run; the hours rule after it
}

TEST_F(TrkBackupTest, BackupNames) {
    // The time is written with a comma because Windows does not allow a colon in file names.
    EXPECT_EQ(TrkBackup::NomeBackupManuale(time.clock.now()), "Vantorigo backup 10-12-26 [18,05].vtb");
    // A leading number below the limit goes up by one, and at the limit it returns to 00. A number
    // above it, such as 09 with a limit of 6, is not taken as part of the cycle: "00-" goes in
    // front of the whole name, as it does for a manual backup without a number. The folder is
    // kept.
    const QList<std::tuple<QString, int, QString>> rows = {
        {"/b/00-Vantorigo.vtb", 6, "/b/01-Vantorigo.vtb"},
        {"/b/05-Vantorigo.vtb", 6, "/b/06-Vantorigo.vtb"},
        {"/b/06-Vantorigo.vtb", 6, "/b/00-Vantorigo.vtb"},
        {"/b/09-Vantorigo.vtb", 6, "/b/00-09-Vantorigo.vtb"},
        {"/b/Vantorigo backup 10-12-26 [18,05].vtb", 6, "/b/00-Vantorigo backup 10-12-26 [18,05].vtb"},
        {"/b/01-Vantorigo.vtb", 1, "/b/00-Vantorigo.vtb"},
    };
    for (const auto& [name, n, next] : rows)
        EXPECT_EQ(TrkBackup::ProssimoNomeBackup(name, n), next);
}

TEST_F(TrkBackupTest, AnAutomaticBackupChangesOnlyItsDateInTheSettings) {
    Opzioni.RW_Opzioni(ofmWrite, "test");
    // Writing the settings sets the data folders again, so the test's own are put back before
    // anything is saved in them.
    useDataFolders();
    const QString settings = TOpzioni::settingsFileName();
    const QByteArray before = BackupTree::get(settings);
    ASSERT_FALSE(before.isEmpty());
    BackupTree::put(installPaths().PathStu + "Allievi.rec", "lista");

    // The teacher has changed an option in the open window and not confirmed it yet.
    ScopedOption unconfirmed(Opzioni.Param_EBakUpd, "PNumeroBackup", " 3 ");
    ScopedOption enabled(Opzioni.Param_EBakUpd, "PEnableAutoBackup", "Abilitato");
    ASSERT_TRUE(backup.AutoBackup());

    EXPECT_EQ(Opzioni.Param_EBakUpd.GetParameter("PNumeroBackup"), " 3 ");
    QString after = QString::fromUtf8(BackupTree::get(settings));
    const QRegularExpression date(QStringLiteral("DataLastBackup=\"([^\"]*)\""));
    EXPECT_EQ(date.match(after).captured(1), "10/12/26 18:05:00");
    // The date is blanked on both sides, so the comparison fails if anything else in the file has
    // changed.
    after.replace(date, QString());
    EXPECT_EQ(after, QString::fromUtf8(before).replace(date, QString()));
}

TEST_F(TrkBackupTest, TheDemoSchoolRoundTripsFileForFile) {
    const QString root = tmp.path() + "demo/";
    QString error;
    demo::DemoTreeOptions small;
    small.small = true;
    ASSERT_TRUE(demo::buildDemoTree(root, small, &error)) << qPrintable(error);
    installPaths().PathStu = root + "Allievi/";
    installPaths().PathAll = root + "Schede/";
    // Replaces the folder part of each path with a fixed prefix, so that snapshots taken in
    // different places can be compared. It reads installPaths() at each call and so follows the
    // folders when they are moved below.
    auto relative = [this] {
        QMap<QString, QByteArray> files;
        const QMap<QString, QByteArray> all = snapshot();
        for (auto it = all.cbegin(); it != all.cend(); ++it)
            files.insert(it.key().startsWith(installPaths().PathStu)
                             ? "Allievi/" + it.key().mid(installPaths().PathStu.size())
                             : "Schede/" + it.key().mid(installPaths().PathAll.size()),
                         it.value());
        return files;
    };
    const QMap<QString, QByteArray> school = relative();
    ASSERT_TRUE(school.contains("Allievi/Allievi.rec"));

    // The program's backup of the demo is the demo's own backup, byte for byte.
    const QString demoBackup = root + "Backup/01-Vantorigo.vtb";
    ASSERT_TRUE(backup.EseguiFullBackup(tmp.path() + "again.vtb"));
    EXPECT_EQ(BackupTree::get(tmp.path() + "again.vtb"), BackupTree::get(demoBackup));

    // The restore goes to folders the test has not created, so every file found there afterwards
    // must come from the backup.
    installPaths().PathStu = tmp.path() + "nuova/Allievi/";
    installPaths().PathAll = tmp.path() + "nuova/Schede/";
    script.pushAnswer("Si");
    script.pushAnswer("Ok");
    ASSERT_TRUE(backup.RipristinoFullBakup(demoBackup));
    // relative() now reads the new folders, while school was taken from the demo's; equal maps
    // mean the same names and the same bytes, with nothing missing or added.
    EXPECT_EQ(relative(), school);
}
