// The data-set engine on a full-size student archive: 7,144 records of 22 fields, about half of
// the answer dates set. Files live in a temporary folder.
#include "dataset/ClientDataSet.h"

#include <QFile>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QXmlStreamReader>

#include <benchmark/benchmark.h>

#include <malloc.h>

namespace {

constexpr int kRecords = 7144;

void defineStudentArchive(ClientDataSet& ds) {
    ds.AddFieldDef("nRec", FieldKind::AutoInc);
    ds.AddFieldDef("IdMaster", FieldKind::Integer);
    ds.AddFieldDef("Blocco", FieldKind::String, 7);
    ds.AddFieldDef("Domanda", FieldKind::String, 2);
    ds.AddFieldDef("Risposta", FieldKind::Boolean);
    ds.AddFieldDef("Capitolo", FieldKind::String, 2);
    ds.AddFieldDef("Indice", FieldKind::String, 3);
    ds.AddFieldDef("Difficolta", FieldKind::String, 2);
    ds.AddFieldDef("Data", FieldKind::String, 4);
    ds.AddFieldDef("Info", FieldKind::String, 20);
    for (const char* kind : {"Normali", "Difficili", "Esame", "Dubbie", "Errori"}) {
        ds.AddFieldDef(QStringLiteral("dt") + kind, FieldKind::DateTime);
        ds.AddFieldDef(QStringLiteral("rs") + kind, FieldKind::Boolean);
    }
    ds.AddFieldDef("TagSk", FieldKind::String, 4);
    ds.AddFieldDef("TagRc", FieldKind::String, 4);
}

void fillStudentArchive(ClientDataSet& ds) {
    QRandomGenerator random(2024);
    const QDateTime start(QDate(2023, 9, 1), QTime(8, 0));
    for (int i = 0; i < kRecords; ++i) {
        ds.Append();
        ds.FieldByName("IdMaster").SetAsInteger(i + 1);
        ds.FieldByName("Blocco").SetAsString(QString::number(100 + i / 20));
        ds.FieldByName("Domanda").SetAsString(QString::number(1 + i % 20));
        ds.FieldByName("Risposta").SetAsBoolean(random.bounded(2));
        ds.FieldByName("Capitolo").SetAsString(QString::number(1 + i % 25));
        ds.FieldByName("Indice").SetAsString(QString::number(1 + (i / 7) % 120));
        ds.FieldByName("Difficolta").SetAsString(QString::number(random.bounded(10)));
        if (i < 7) {
            ds.FieldByName("Data").SetAsString(QString::number(i + 1));
            ds.FieldByName("Info").SetAsString(QStringLiteral("impostazione %1").arg(i + 1));
        }
        for (const char* kind : {"Normali", "Difficili", "Esame", "Dubbie", "Errori"}) {
            if (random.bounded(2)) {
                ds.FieldByName(QStringLiteral("dt") + kind).SetAsDateTime(start.addSecs(random.bounded(20000000)));
                ds.FieldByName(QStringLiteral("rs") + kind).SetAsBoolean(random.bounded(2));
            }
        }
        ds.Post();
    }
}

struct Fixture {
    Fixture() {
        ClientDataSet ds;
        defineStudentArchive(ds);
        ds.CreateDataSet();
        fillStudentArchive(ds);
        binaryPath = dir.filePath("A0001.RKD");
        xmlPath = dir.filePath("A0001.XML");
        savePath = dir.filePath("salvato.RKD");
        ds.SaveToFile(binaryPath);
        ds.SaveToFile(xmlPath);
    }
    QTemporaryDir dir;
    QString binaryPath;
    QString xmlPath;
    QString savePath;
};

Fixture& fixture() {
    static Fixture f;
    return f;
}

void BM_BinaryLoad(benchmark::State& state) {
    for (auto _ : state) {
        ClientDataSet ds;
        if (!ds.LoadFromFile(fixture().binaryPath) || ds.RecordCount() != kRecords)
            state.SkipWithError("load failed");
    }
    state.counters["file_kB"] = QFile(fixture().binaryPath).size() / 1024.0;
}

void BM_BinarySave(benchmark::State& state) {
    ClientDataSet ds;
    ds.LoadFromFile(fixture().binaryPath);
    for (auto _ : state) {
        if (!ds.SaveToFile(fixture().savePath))
            state.SkipWithError("save failed");
    }
}

void BM_XmlLoad(benchmark::State& state) {
    for (auto _ : state) {
        ClientDataSet ds;
        if (!ds.LoadFromFile(fixture().xmlPath) || ds.RecordCount() != kRecords)
            state.SkipWithError("load failed");
    }
    state.counters["file_kB"] = QFile(fixture().xmlPath).size() / 1024.0;
}

// The floor for the XML load: reading the same file and walking every row's attributes.
void BM_XmlBareReaderPass(benchmark::State& state) {
    for (auto _ : state) {
        QFile file(fixture().xmlPath);
        file.open(QIODevice::ReadOnly);
        QXmlStreamReader xml(file.readAll());
        qsizetype attributes = 0;
        while (!xml.atEnd()) {
            if (xml.readNext() == QXmlStreamReader::StartElement)
                attributes += xml.attributes().size();
        }
        benchmark::DoNotOptimize(attributes);
    }
}

// The practice sequences' pattern: the index is in place, the filter goes on, the view is walked.
void BM_FilterAndOrderedWalk(benchmark::State& state) {
    ClientDataSet ds;
    ds.LoadFromFile(fixture().binaryPath);
    ds.SetOnFilterRecord([](ClientDataSet& d, bool& accept) { accept = d.FieldByName("dtNormali").IsNull(); });
    ds.SetIndexFieldNames("Capitolo;Blocco;dtEsame");
    for (auto _ : state) {
        ds.SetFiltered(false);
        ds.SetFiltered(true);
        qint64 sum = 0;
        for (ds.First(); !ds.Eof(); ds.Next())
            sum += ds.FieldByName("IdMaster").AsInteger();
        benchmark::DoNotOptimize(sum);
    }
    state.counters["view"] = ds.RecordCount();
}

// Ordering the whole archive on a three-field index, as a change of index does.
void BM_SortOnThreeFieldIndex(benchmark::State& state) {
    ClientDataSet ds;
    ds.LoadFromFile(fixture().binaryPath);
    for (auto _ : state) {
        ds.SetIndexFieldNames(QString());
        ds.SetIndexFieldNames("Capitolo;Blocco;dtEsame");
    }
}

void BM_MemoryOfLoadedArchive(benchmark::State& state) {
    for (auto _ : state) {
        malloc_trim(0);
        const size_t before = mallinfo2().uordblks;
        auto ds = std::make_unique<ClientDataSet>();
        ds->LoadFromFile(fixture().binaryPath);
        const size_t after = mallinfo2().uordblks;
        state.counters["held_MB"] = (after - before) / (1024.0 * 1024.0);
    }
}

} // namespace

BENCHMARK(BM_BinaryLoad)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BinarySave)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_XmlLoad)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_XmlBareReaderPass)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FilterAndOrderedWalk)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SortOnThreeFieldIndex)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_MemoryOfLoadedArchive)->Iterations(1);

BENCHMARK_MAIN();
