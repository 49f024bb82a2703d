// The stick window's student loading and the drive poll: an A/B student with a full 7,144-record
// archive and a 20-sheet history loaded by the window's logic (archive, history, limits and the
// six-month summary) against the data-set engine loading the same two files; one poll of a mount
// table of 30 file systems, two of them USB sticks, against a sysfs tree of its own; the import of
// a stick's 2,000 answers into that archive against loading both archives and saving the school one.

#include "core/Globals.h"
#include "core/InstallPaths.h"
#include "core/Log.h"
#include "core/StudentSession.h"
#include "dataset/ClientDataSet.h"
#include "engine/ArchiveLayout.h"
#include "platform/MountTable.h"
#include "settings/Opzioni.h"
#include "stick/model/KeyAllievo.h"
#include "stick/model/StickImport.h"
#include "students/QuizFiles.h"
#include "students/RecAll.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>

#include "BenchSupport.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <vector>

namespace {

constexpr int Records = 7144;
constexpr int Sheets = 20;
constexpr int StickAnswers = 2000;
// Filled once by the preparations below and then read by the timed functions, which take no
// arguments.
QString g_sys;
QByteArray g_table;
QString g_stick;

// Writes the two files of student 2 that the loads read, so PathAll has to be set and its folder
// made before the call. Both data sets are built in memory and saved at the end; a failed step
// returns false.
bool prepareStudent() {
    ClientDataSet archive;
    DefineArchivioAllievoFields(archive);
    if (!archive.CreateDataSet())
        return false;
    const QDateTime now = QDateTime::currentDateTime();
    for (int i = 0; i < Records; ++i) {
        archive.Append();
        archive.FieldByName(QStringLiteral("IdMaster")).SetAsInteger(i + 1);
        // One record in three is answered, 2,382 in all, on days spread over the last 300. One
        // answer in seven is wrong: i = 21 is wrong and 21 days old, i = 303 is right and 3 days
        // old.
        if (i % 3 == 0) {
            archive.FieldByName(QStringLiteral("dtNormali")).SetAsDateTime(now.addDays(-(i % 300)));
            archive.FieldByName(QStringLiteral("rsNormali")).SetAsBoolean(i % 7 != 0);
        }
        archive.Post();
    }
    ClientDataSet history;
    DefineStoricoSchedeFields(history);
    if (!history.CreateDataSet())
        return false;
    for (int n = 1; n <= Sheets; ++n) {
        history.Append();
        history.FieldByName(QStringLiteral("NumScheda")).SetAsInteger(n);
        // Sheet 1 is the newest, a day old, and sheet 20 the oldest.
        history.FieldByName(QStringLiteral("DatScheda")).SetAsDateTime(now.addDays(-n));
        history.FieldByName(QStringLiteral("List_IdMaster_Risp_Ok")).SetAsString(QString(30 * 12, QLatin1Char('x')));
        history.Post();
    }
    return archive.SaveToFile(GetNameArkAllievo(2)) && history.SaveToFile(GetNameArkStorico(2));
}

// Student 0002's stick: 2,000 of his school questions of every kind, all answered, with the
// register record and "Allievo.dat" that let it be imported.
bool prepareStick(const QString& root) {
    // Ends with a slash because file names are appended to it directly, here and in the timed
    // functions.
    g_stick = root + QStringLiteral("F/Vantorigo/");
    QDir().mkpath(g_stick);
    QDir().mkpath(installPaths().PathStu);
    REC_ALL rec;
    rec.Codice = QStringLiteral("0002");
    rec.Cognome = QStringLiteral("BIANCHI");
    rec.Nome = QStringLiteral("GIULIA");
    QFile list(installPaths().PathStu + QStringLiteral("Allievi.rec"));
    // A short write counts as a failure: the register is made of records of REC_ALL::Size bytes.
    if (!list.open(QIODevice::WriteOnly) || list.write(rec.toBytes()) != REC_ALL::Size)
        return false;
    // Closing flushes QFile's buffer, so that the record is on file before anything reads the
    // register.
    list.close();
    // The code, names, licence and the 1 after it are the same values importStick passes; change
    // them together.
    if (!Opzioni.ScriviDatAllKey(g_stick + QStringLiteral("Allievo.dat"), QStringLiteral("0002"),
                                 QStringLiteral("BIANCHI"), QStringLiteral("GIULIA"), QStringLiteral("B"), 1, tsCustom,
                                 StickAnswers, TTopicSet(), QStringLiteral("--------")))
        return false;
    ClientDataSet key;
    DefineArchivioAllievoFields(key);
    if (!key.CreateDataSet())
        return false;
    const QDateTime now = QDateTime::currentDateTime();
    // Two parallel tables read with the same index: the tag and the field pair it goes with. Half
    // of each eight answers are "N", so 2,000 answers give 1,000 of these and 250 of each other
    // kind.
    static const char* const kinds[] = {"N", "N", "N", "N", "D", "E", "B", "R"};
    static const char* const pairs[] = {"Normali",   "Normali", "Normali", "Normali",
                                        "Difficili", "Esame",   "Dubbie",  "Errori"};
    for (int i = 0; i < StickAnswers; ++i) {
        const int k = i % 8;
        key.Append();
        // Ids 2, 5, 8 up to 5,999: distinct, and within the school archive's 7,144. The school's
        // prepared answers sit on ids 1, 4, 7 and so on, so the two sets share no question.
        key.FieldByName(QStringLiteral("IdMaster")).SetAsInteger(3 * i + 2);
        key.FieldByName(QStringLiteral("TagSk")).SetAsString(QLatin1String(kinds[k]));
        key.FieldByName(QStringLiteral("TagRc")).SetAsString(QString::number(3 * i + 2));
        key.FieldByName(QStringLiteral("dt") + QLatin1String(pairs[k])).SetAsDateTime(now);
        // One answer in five is wrong, 400 in all. For i = 5 the record has id 17, tag "E", and
        // dtEsame and rsEsame set, the latter to false.
        key.FieldByName(QStringLiteral("rs") + QLatin1String(pairs[k])).SetAsBoolean(i % 5 != 0);
        key.Post();
    }
    ClientDataSet sheets;
    DefineStoricoSchedeFields(sheets);
    if (!sheets.CreateDataSet())
        return false;
    for (int n = 1; n <= 10; ++n) {
        sheets.Append();
        sheets.FieldByName(QStringLiteral("TypScheda")).SetAsInteger(1);
        sheets.FieldByName(QStringLiteral("NumScheda")).SetAsInteger(n);
        // A second apart, so that no two sheets share a date; their numbers 1 to 10 also occur in
        // the school's history.
        sheets.FieldByName(QStringLiteral("DatScheda")).SetAsDateTime(now.addSecs(n));
        sheets.FieldByName(QStringLiteral("ErrScheda")).SetAsInteger(n % 4);
        sheets.Post();
    }
    return key.SaveToFile(g_stick + QStringLiteral("VTK0002.RKD")) &&
           sheets.SaveToFile(g_stick + QStringLiteral("STK0002.RKD"));
}

// Builds a small sysfs tree and the mount table that goes with it. As in the real one, class/block
// holds links to device folders, and the bus shows in the path behind the link. The table is
// appended to, so this runs once.
bool prepareMounts(const QString& root) {
    g_sys = root + QStringLiteral("sys");
    QDir().mkpath(g_sys + QStringLiteral("/class/block"));
    for (int i = 0; i < 30; ++i) {
        const bool usb = i >= 28;
        // The letter starts again after 26, so the number keeps names apart: i = 0 gives sda0 and
        // i = 26 gives sda26. The two USB sticks are sdc28 and sdd29.
        const QString name = QStringLiteral("sd%1").arg(QChar('a' + i % 26)) + QString::number(i);
        const QString device = g_sys +
                               (usb ? QStringLiteral("/devices/pci0/usb1/1-%1/block/").arg(i)
                                    : QStringLiteral("/devices/pci0/ata1/block/")) +
                               name;
        QDir().mkpath(device);
        QFile removable(device + QStringLiteral("/removable"));
        if (!removable.open(QIODevice::WriteOnly) || removable.write(usb ? "1\n" : "0\n") < 0)
            return false;
        if (!QFile::link(device, g_sys + QStringLiteral("/class/block/") + name))
            return false;
        const QString mount = root + QStringLiteral("mnt/") + name;
        QDir().mkpath(mount);
        // One line in the format of /proc/mounts: device, mount point, type, options and two
        // numbers.
        g_table += "/dev/" + name.toUtf8() + ' ' + mount.toUtf8() + " vfat rw 0 0\n";
    }
    return true;
}

// The yardstick for loadStudent: the same two files, with none of the window's logic. The data
// sets are new at each call, so each run pays the whole load.
void loadBothFiles() {
    ClientDataSet archive;
    ClientDataSet history;
    archive.LoadFromFile(GetNameArkAllievo(2));
    history.LoadFromFile(GetNameArkStorico(2));
}

// The master files of a quiz mode count as loaded.
void noMasterLoading(TKeyAllievo& student) {
    student.hooks.initMasterFiles = [](TModalitaQuiz) { return true; };
}

// A new student object each time, with the hook set before the load, so that master files stay out
// of the figure.
void loadStudent() {
    TKeyAllievo student;
    noMasterLoading(student);
    student.LoadNewAllievoCorrente(QStringLiteral("0002"), QStringLiteral("BIANCHI"), QStringLiteral("GIULIA"),
                                   QStringLiteral("B"), liItaliano, true);
}

// The yardstick for importStick. The school archive is saved over itself unchanged, so the next
// run finds the same records.
void loadBothArchivesAndSave() {
    ClientDataSet school;
    ClientDataSet stick;
    school.LoadFromFile(GetNameArkAllievo(2));
    stick.LoadFromFile(g_stick + QStringLiteral("VTK0002.RKD"));
    school.SaveToFile(GetNameArkAllievo(2));
}

// Nothing here puts the files back between runs: each import starts from what the one before left
// on disk.
void importStick() {
    TKeyAllievo student;
    noMasterLoading(student);
    TStickImport import(student);
    if (!import.TransferDbKey2All(QStringLiteral("0002"), QStringLiteral("BIANCHI"), QStringLiteral("GIULIA"),
                                  QStringLiteral("B"), 1, g_stick, 3)) {
        std::fprintf(stderr, "import failed: %s\n", qPrintable(student.LbStatus));
        // A failed import may end early and would count as a fast one, so it stops the program
        // instead of entering the median.
        std::abort();
    }
}

void pollOnce() {
    // Keeps the compiler from dropping a call whose result is not used.
    benchmark::DoNotOptimize(platform::removableUsbVolumes(g_table, g_sys));
}

void EngineLoadsBothFiles(benchmark::State& state) {
    for (auto _ : state)
        loadBothFiles();
}
BENCHMARK(EngineLoadsBothFiles)->Unit(benchmark::kMillisecond);

void StickWindowLoadsTheStudent(benchmark::State& state) {
    for (auto _ : state)
        loadStudent();
}
BENCHMARK(StickWindowLoadsTheStudent)->Unit(benchmark::kMillisecond);

void EngineLoadsBothArchivesAndSavesOne(benchmark::State& state) {
    for (auto _ : state)
        loadBothArchivesAndSave();
}
BENCHMARK(EngineLoadsBothArchivesAndSavesOne)->Unit(benchmark::kMillisecond);

void ImportOf2000StickAnswers(benchmark::State& state) {
    for (auto _ : state)
        importStick();
}
BENCHMARK(ImportOf2000StickAnswers)->Unit(benchmark::kMillisecond);

void PollOf30FileSystems(benchmark::State& state) {
    for (auto _ : state)
        pollOnce();
}
// In microseconds, unlike the others: the target for a poll is 2 ms.
BENCHMARK(PollOf30FileSystems)->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char** argv) {
    // Comes before QApplication, which picks its platform plugin when it is constructed.
    bench::offscreenUnlessChosen();
    QApplication app(argc, argv);
    bench::quietProgram();
    OperateMode = omVtScServer;
    studentSession().ModoQuiz = mqAuto;
    QTemporaryDir folder;
    const QString root = folder.path() + QLatin1Char('/');
    // The paths come before the preparations, which write their files below them. The folder is
    // removed with everything in it when main returns.
    installPaths().PathAll = root + QStringLiteral("Schede/");
    installPaths().PathStu = root + QStringLiteral("Allievi/");
    QDir().mkpath(installPaths().PathAll);
    // The order counts: each step runs only if those before it succeeded, and the benchmarks need
    // the files of all three.
    if (!folder.isValid() || !prepareStudent() || !prepareMounts(root) || !prepareStick(root))
        return 1;
    bench::runBenchmarks(argc, argv);

    // The verdict rests on these medians, timed apart from the benchmarks above. The run counts
    // are odd, so there is a middle value.
    const double engine = bench::medianMs(loadBothFiles, 7);
    const double window = bench::medianMs(loadStudent, 7);
    const double poll = bench::medianMs(pollOnce, 21);
    const double baseline = bench::medianMs(loadBothArchivesAndSave, 7);
    const double imported = bench::medianMs(importStick, 7);
    const double ratio = window / engine;
    const double importRatio = imported / baseline;
    std::printf("engine loads both files %.1f ms, stick window loads the student %.1f ms (%.2fx, target <= 1.5x), "
                "one poll of 30 file systems %.3f ms (target <= 2 ms)\n",
                engine, window, ratio, poll);
    std::printf("loading both archives and saving the school one %.1f ms, importing 2,000 stick answers %.1f ms "
                "(%.2fx, target <= 2x)\n",
                baseline, imported, importRatio);
    // Exit code 0 means all targets are met, 2 that one is missed, 1 that the preparation failed.
    // The unrounded ratios decide: 15.04 ms against 10 ms prints as 1.50x and still misses. The
    // poll has no yardstick, so its limit is in milliseconds.
    return ratio <= 1.5 && poll <= 2.0 && importRatio <= 2.0 ? 0 : 2;
}
