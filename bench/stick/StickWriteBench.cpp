// Writing a student's stick. Phase 1 puts 2,000 questions (1,000 normal, 500 wrong, 500 exam
// questions in whole sheets) from an A/B student's 7,144-record archive into the stick archive,
// against loading that archive and saving a 2,000-record archive (target <= 2x). Writing again a
// stick that already holds everything (phases 2 and 3, nothing changed but the student's two
// files) against copying only those two files onto it (target <= 1.2x).
//
// Release figures on the shared 8-core machine (medians of 5; the saves' fsync swings every
// figure: the baseline took 4-6 ms with a fast disk, 15-17 ms with a slow one). Phase 1 took
// 59-76 ms (fast) and 88-97 ms (slow) while the exam sheets re-sorted the whole archive at every
// switch of index and each range search built a key store of every field; with the data set
// keeping the order of the index it leaves, range keys reused and the exam date formatted only
// when a draw needs it, 20-28 ms (fast, 2.1-7x) and 52-55 ms (slow, 3.3-3.5x). In instructions
// (callgrind) phase 1 is 105 M against the baseline's 52 M, 2.0x; it was 680 M. Rewriting the
// stick swings between 0.2x and 3x in both builds: it is all fsync. Later, on a fast disk, phase 1
// took 13 ms against 3 ms (4.3-4.6x), a sixth of it in the C library's time-zone lookups (a
// QDateTime made for every doubtful or wrong question's date and for every date a filter tested);
// with one reading of the clock per stick and date-time cells tested for null, 10.6-11.6 ms
// (3.1-3.5x). Then the data set's columns stopped growing by one slot per record, loads included:
// the baseline fell to 1.7-2.0 ms and phase 1 to 9.4-9.9 ms, so the ratio rose to 4.8-5.5x. Field
// names given as literals rather than made from bytes for every question: 8.5-9.4 ms (4.8-5.3x).
// The steps after these, and the figures of the judged build over a freshly loaded archive, are
// in bench/NOTES.md.

#include "core/Globals.h"
#include "core/InstallPaths.h"
#include "core/StudentSession.h"
#include "dataset/ClientDataSet.h"
#include "demo/DemoCatalogue.h"
#include "demo/DemoStatements.h"
#include "engine/QuizSession.h"
#include "engine/RandomSource.h"
#include "engine/SheetComposer.h"
#include "engine/StudentFileSave.h"
#include "platform/AppDirs.h"
#include "stick/model/StickArchive.h"
#include "stick/model/StickTransfer.h"
#include "students/QuizFiles.h"
#include "toolbox/FileTransfer.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "BenchSupport.h"

#include <benchmark/benchmark.h>

#include <cstdio>

namespace {

constexpr int Records = 7144;
QString g_root;
QuizSession* g_session = nullptr;
ClientDataSet* g_scuola = nullptr;
ClientDataSet* g_duemila = nullptr;
const TStickArchive::Studente g_studente{2, QStringLiteral("BIANCHI"), QStringLiteral("GIULIA"), QStringLiteral("B"),
                                         0};

QString immagine() {
    return installPaths().PathMst + QStringLiteral("CustomKey/");
}
QString chiavetta() {
    return g_root + QStringLiteral("E/Vantorigo");
}

// The A/B master of the demo cut to 7,144 statements, and the student's archive made from it with
// 600 wrong answers still open.
bool prepareArchives() {
    const demo::DemoMaster& plan = *demo::demoMasterFor(mqAuto);
    const QList<demo::DemoTopic> topics = demo::topicsOf(plan);
    QList<demo::DemoStatement> statements =
        demo::generateStatements(plan, topics, Records / int(topics.size()) + 1, true);
    if (statements.size() < Records)
        return false;
    ClientDataSet& master = g_session->CdsMaster();
    for (const char* f : {"Id", "Domanda"})
        master.AddFieldDef(QLatin1String(f), FieldKind::Integer);
    for (const char* f : {"Blocco", "Capitolo", "Indice", "Difficolta"})
        master.AddFieldDef(QLatin1String(f), FieldKind::String, 8);
    master.AddFieldDef(QStringLiteral("Risposta"), FieldKind::Boolean);
    if (!master.CreateDataSet())
        return false;
    master.SetLogChanges(false);
    for (int i = 0; i < Records; ++i) {
        const demo::DemoStatement& s = statements[i];
        master.Append();
        master.FieldByName(QStringLiteral("Id")).SetAsInteger(s.id);
        master.FieldByName(QStringLiteral("Domanda")).SetAsInteger(s.domanda);
        master.FieldByName(QStringLiteral("Blocco")).SetAsString(s.blocco);
        master.FieldByName(QStringLiteral("Capitolo")).SetAsString(s.capitolo);
        master.FieldByName(QStringLiteral("Indice")).SetAsString(s.indice);
        master.FieldByName(QStringLiteral("Difficolta")).SetAsString(s.difficolta);
        master.FieldByName(QStringLiteral("Risposta")).SetAsBoolean(s.risposta);
        master.Post();
    }
    // The stick window deals the scheme's chapters when it takes the student's licence kind.
    SeededRandomSource random(7144);
    ShuffleArrCapitoliEsame(chapterSchemeFor(mqAuto), random);
    if (!g_session->MakeDataSet(GetNameArkAllievo(2), &master, true) || !g_scuola->LoadFromFile(GetNameArkAllievo(2)))
        return false;
    const QDateTime ieri = QDateTime::currentDateTime().addDays(-1);
    int errori = 0;
    for (g_scuola->First(); !g_scuola->Eof() && errori < 600; g_scuola->Next()) {
        if (g_scuola->RecNo() % 11 != 0)
            continue;
        g_scuola->Edit();
        g_scuola->FieldByName(QStringLiteral("dtErrori")).SetAsDateTime(ieri);
        g_scuola->FieldByName(QStringLiteral("rsErrori")).SetAsBoolean(false);
        g_scuola->Post();
        ++errori;
    }
    g_scuola->MergeChangeLog();
    return g_scuola->SaveToFile(GetNameArkAllievo(2)) && errori == 600;
}

bool phaseOne() {
    SeededRandomSource random(2026);
    TStickArchive archivio(*g_session, random);
    TArrDomkeySeq arr{};
    arr[ksNormali].NumeroDomande = 1000;
    arr[ksErrori].NumeroDomande = 500;
    arr[ksEsame].NumeroDomande = 500;
    QString nome;
    return archivio.MakeKeyArchive(immagine(), *g_scuola, g_studente, arr, 2000, nome);
}

void loadAndSave() {
    ClientDataSet archivio;
    archivio.LoadFromFile(GetNameArkAllievo(2));
    SaveStudentDataSet(*g_duemila, g_root + QStringLiteral("duemila.RKD"), nullptr);
}

// A file of `size` bytes; a program file carries its version marker two thirds of the way in.
bool writeFile(const QString& name, qint64 size, bool program) {
    QDir().mkpath(QFileInfo(name).path());
    QFile file(name);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    const QByteArray block(1 << 16, 'x');
    const qint64 at = program ? size * 2 / 3 : -1;
    qint64 written = 0;
    while (written < size) {
        if (at >= written && at < written + block.size()) {
            const QByteArray marker = QByteArray("VANTORIGO-") + "FILEVERSION:1.4.0.12" + '\0';
            file.write(block.left(at - written) + marker);
            written = at + marker.size();
            continue;
        }
        written += file.write(block.left(std::min<qint64>(block.size(), size - written)));
    }
    return true;
}

// The school's program folder and masters in their real sizes.
bool prepareSchoolFiles() {
    const QString programma = installPaths().PathRdb + QStringLiteral("Program/");
    const TMasterFiles master = MasterFilesForModeQuiz(mqAuto);
    return writeFile(programma + QStringLiteral("Vantorigo"), 25 << 20, true) &&
           writeFile(programma + QStringLiteral("libvantorigo-media.so"), 2 << 20, true) &&
           writeFile(programma + QStringLiteral("libvantorigo-network.so"), 2 << 20, true) &&
           writeFile(programma + QStringLiteral("Signal.pim"), 3 << 20, false) &&
           writeFile(programma + QStringLiteral("rk_cross.cds"), 1024, false) &&
           writeFile(installPaths().PathMst + master.master, 6 << 20, false) &&
           writeFile(installPaths().PathMst + master.topics, 20 << 10, false) &&
           writeFile(installPaths().PathMst + QStringLiteral("Guide/Vantorigo_Key.pdf"), 600 << 10, false);
}

bool rewrite() {
    TStickTransfer trasferimento;
    trasferimento.modo = mqAuto;
    qint64 dimensione = 0;
    return trasferimento.ExtractFileKey(immagine(), QStringLiteral("VTK0002.RKD"), dimensione) &&
           trasferimento.WriteFileKey(immagine(), chiavetta(), QStringLiteral("E:"), QStringLiteral("VTK0002.RKD"));
}

void copyStudentFiles() {
    for (const QString& nome : {QStringLiteral("VTK0002.RKD"), QStringLiteral("Allievo.dat")})
        FileTransfer::copyFile(immagine() + nome, chiavetta() + QLatin1Char('/') + nome, nullptr);
}

void reloadSchoolArchive() {
    g_scuola->LoadFromFile(GetNameArkAllievo(2));
}

void PhaseOneOf2000Questions(benchmark::State& state) {
    for (auto _ : state) {
        state.PauseTiming();
        reloadSchoolArchive();
        state.ResumeTiming();
        phaseOne();
    }
}
BENCHMARK(PhaseOneOf2000Questions)->Unit(benchmark::kMillisecond);

void LoadArchiveAndSave2000(benchmark::State& state) {
    for (auto _ : state)
        loadAndSave();
}
BENCHMARK(LoadArchiveAndSave2000)->Unit(benchmark::kMillisecond);

void RewriteOfAnUnchangedStick(benchmark::State& state) {
    for (auto _ : state)
        rewrite();
}
BENCHMARK(RewriteOfAnUnchangedStick)->Unit(benchmark::kMillisecond);

void CopyOfTheStudentsFiles(benchmark::State& state) {
    for (auto _ : state)
        copyStudentFiles();
}
BENCHMARK(CopyOfTheStudentsFiles)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) {
    bench::offscreenUnlessChosen();
    QApplication app(argc, argv);
    bench::quietProgram();
    OperateMode = omVtScServer;
    studentSession().ModoQuiz = mqAuto;
    QTemporaryDir folder;
    g_root = folder.path() + QLatin1Char('/');
    installPaths().PathAll = g_root + QStringLiteral("Schede/");
    installPaths().PathMst = g_root + QStringLiteral("Master/");
    installPaths().PathRdb = g_root + QStringLiteral("Rdb/");
    QDir().mkpath(installPaths().PathAll);
    // The stick takes the program from the running installation's folder: the school's, here.
    platform::setExecutablePathForTesting(installPaths().PathRdb + QStringLiteral("Program/Vantorigo"));
    QuizSession session;
    ClientDataSet scuola;
    ClientDataSet duemila;
    g_session = &session;
    g_scuola = &scuola;
    g_duemila = &duemila;
    if (!folder.isValid() || !prepareArchives() || !prepareSchoolFiles() || !phaseOne() ||
        !duemila.LoadFromFile(immagine() + QStringLiteral("VTK0002.RKD")) || duemila.RecordCount() < 1960 ||
        !rewrite() || !rewrite()) {
        std::fprintf(stderr, "bench_stick_write: preparation failed\n");
        return 1;
    }
    bench::runBenchmarks(argc, argv);

    std::printf("load %s\n", bench::machineLoad().constData());
    // Judged: each build over the archive as the stick window finds it, freshly loaded (the load
    // untimed), since what a data set keeps from one build to the next (its order by chapter, its
    // filter's answers) does not exist at a school's first build. Printed beside it: builds again
    // over the same archive, as the figures before this line was added were taken. Both sides take
    // a few milliseconds, each with a sync of the disk: many runs, taken in turns (seven separate
    // runs of each swung the ratio by a fifth from one run of the benchmark to the next).
    const auto [fase1, base1] = bench::interleavedMedianTimings([] { phaseOne(); }, loadAndSave, 41,
                                                                reloadSchoolArchive);
    const bench::Timing ancora = bench::medianTiming([] { phaseOne(); }, 21);
    // Both sides last about a millisecond, mostly the disk's syncs: many runs, taken in turns.
    const auto [riscrittura, copia] = bench::interleavedMedianTimings([] { rewrite(); }, copyStudentFiles, 101);
    const auto ratio = [](double a, double b) { return b > 0 ? a / b : 0.0; };
    const double r1 = ratio(fase1.cpuMs, base1.cpuMs);
    const double r2 = ratio(riscrittura.cpuMs, copia.cpuMs);
    std::printf("phase 1 of %d questions over a freshly loaded archive %.1f ms CPU (%.1f ms wall), loading the archive "
                "and saving %d records %.1f ms CPU (%.1f ms wall): %.2fx CPU, %.2fx wall (target <= 2x)\n",
                int(duemila.RecordCount()), fase1.cpuMs, fase1.wallMs, int(duemila.RecordCount()), base1.cpuMs,
                base1.wallMs, r1, ratio(fase1.wallMs, base1.wallMs));
    std::printf("phase 1 again over the same archive %.1f ms CPU (%.1f ms wall): %.2fx CPU, %.2fx wall\n", ancora.cpuMs,
                ancora.wallMs, ratio(ancora.cpuMs, base1.cpuMs), ratio(ancora.wallMs, base1.wallMs));
    std::printf("rewriting an unchanged stick %.2f ms CPU (%.1f ms wall), copying the student's two files %.2f ms CPU "
                "(%.1f ms wall): %.2fx CPU, %.2fx wall (target <= 1.2x)\n",
                riscrittura.cpuMs, riscrittura.wallMs, copia.cpuMs, copia.wallMs, r2,
                ratio(riscrittura.wallMs, copia.wallMs));
    // Judged on processor time: the wall time of both sides is mostly the disk's syncs.
    return r1 <= 2.0 && r2 <= 1.2 ? 0 : 2;
}
