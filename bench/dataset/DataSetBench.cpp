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

// Both the number of rows the fixture writes and the number BM_BinaryLoad and BM_XmlLoad demand
// back, so a load that loses or adds a row is reported as an error instead of as a time.
constexpr int kRecords = 7144;

// Must run before CreateDataSet, as Fixture does. The names are spelled again in
// fillStudentArchive and in the filter and index benchmarks, so a renamed field has to change
// there too.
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
    // Five kinds give ten fields, a date and a result each (dtEsame with rsEsame). With the ten
    // above and the two tags below that makes the 22 fields.
    for (const char* kind : {"Normali", "Difficili", "Esame", "Dubbie", "Errori"}) {
        ds.AddFieldDef(QStringLiteral("dt") + kind, FieldKind::DateTime);
        ds.AddFieldDef(QStringLiteral("rs") + kind, FieldKind::Boolean);
    }
    ds.AddFieldDef("TagSk", FieldKind::String, 4);
    ds.AddFieldDef("TagRc", FieldKind::String, 4);
}

void fillStudentArchive(ClientDataSet& ds) {
    // The seed is fixed, so every run fills the same archive and times can be compared between
    // runs. The draws come from one sequence: one draw more or fewer in the loop changes the
    // values of all that follow, and with them how many dates are set.
    QRandomGenerator random(2024);
    const QDateTime start(QDate(2023, 9, 1), QTime(8, 0));
    for (int i = 0; i < kRecords; ++i) {
        ds.Append();
        ds.FieldByName("IdMaster").SetAsInteger(i + 1);
        // Twenty records to a block: i = 0 to 19 go to block 100 as questions 1 to 20, i = 20
        // opens block 101, and the last record, i = 7143, falls in block 457.
        ds.FieldByName("Blocco").SetAsString(QString::number(100 + i / 20));
        ds.FieldByName("Domanda").SetAsString(QString::number(1 + i % 20));
        ds.FieldByName("Risposta").SetAsBoolean(random.bounded(2));
        // Chapters go round every 25 records while blocks change every 20, so no two records share
        // both: i = 0 is chapter 1 in block 100, i = 25 is chapter 1 again but in block 101.
        ds.FieldByName("Capitolo").SetAsString(QString::number(1 + i % 25));
        // The value moves on every 7 records and starts again after 840, so it stays within 1 to
        // 120 and fits the field's three characters.
        ds.FieldByName("Indice").SetAsString(QString::number(1 + (i / 7) % 120));
        ds.FieldByName("Difficolta").SetAsString(QString::number(random.bounded(10)));
        // Just the first seven rows carry these two fields; in the others they are left unset.
        if (i < 7) {
            ds.FieldByName("Data").SetAsString(QString::number(i + 1));
            ds.FieldByName("Info").SetAsString(QStringLiteral("impostazione %1").arg(i + 1));
        }
        for (const char* kind : {"Normali", "Difficili", "Esame", "Dubbie", "Errori"}) {
            // An even draw for each kind decides whether the pair is written at all; otherwise
            // date and result both stay unset, which is what the dtNormali filter looks for. The
            // dates spread over 20,000,000 seconds, about 231 days from the start.
            if (random.bounded(2)) {
                ds.FieldByName(QStringLiteral("dt") + kind).SetAsDateTime(start.addSecs(random.bounded(20000000)));
                ds.FieldByName(QStringLiteral("rs") + kind).SetAsBoolean(random.bounded(2));
            }
        }
        ds.Post();
    }
}

// Writes the same records once under each of the two file names, so the binary and XML loads are
// measured on equal content. The data set itself is gone when the constructor ends; the benchmarks
// share only the files.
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
    // Owns the folder and deletes it with its files when destroyed, so it has to live as long as
    // any benchmark reads a path below.
    QTemporaryDir dir;
    QString binaryPath;
    QString xmlPath;
    // Kept apart from binaryPath, so that BM_BinarySave can overwrite its file every round without
    // touching the one the other benchmarks load.
    QString savePath;
};

// Built at the first call and kept until the program ends, so a run filtered down to the bank
// benchmarks never makes the student archive.
Fixture& fixture() {
    static Fixture f;
    return f;
}

// Loads the file into a fresh data set on every round.
void loadEveryRound(benchmark::State& state, const QString& path, int records) {
    for (auto _ : state) {
        // Made inside the loop on purpose: each round starts with nothing loaded, and the time
        // includes building and destroying the data set.
        ClientDataSet ds;
        if (!ds.LoadFromFile(path) || ds.RecordCount() != records)
            state.SkipWithError("load failed");
    }
    state.counters["file_kB"] = QFile(path).size() / 1024.0;
}

void BM_BinaryLoad(benchmark::State& state) {
    loadEveryRound(state, fixture().binaryPath, kRecords);
}

void BM_BinarySave(benchmark::State& state) {
    ClientDataSet ds;
    // Loaded before the loop, so only the saving is timed.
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
    // Opening and reading the file is part of each round, as a load from disk also has to read it.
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
    // Accepts the records whose dtNormali was never set, about half of the archive by the even
    // draw in fillStudentArchive.
    ds.SetOnFilterRecord([](ClientDataSet& d, bool& accept) { accept = d.FieldByName("dtNormali").IsNull(); });
    ds.SetIndexFieldNames("Capitolo;Blocco;dtEsame");
    for (auto _ : state) {
        // Taken off first so that every round includes putting the filter on, not just walking a
        // view left by the round before.
        ds.SetFiltered(false);
        ds.SetFiltered(true);
        qint64 sum = 0;
        for (ds.First(); !ds.Eof(); ds.Next())
            sum += ds.FieldByName("IdMaster").AsInteger();
        benchmark::DoNotOptimize(sum);
    }
    // Read while the filter is still on from the last round.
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
        // Held until the end of the round, so the second reading is taken while the loaded records
        // are still in memory.
        auto ds = std::make_unique<ClientDataSet>();
        ds->LoadFromFile(fixture().binaryPath);
        const size_t after = mallinfo2().uordblks;
        state.counters["held_MB"] = (after - before) / (1024.0 * 1024.0);
    }
}

// A question bank of the full size: long texts in several languages with the accents, apostrophes
// and dashes of the code page, and many short picture and clip names, mostly empty.
constexpr int kStatements = 7218;

// Draws once for the word count at the caller and once per word here, so changing the vocabulary
// or a length range changes every later text of the bank.
QString bankText(QRandomGenerator& random, int words) {
    static const QStringList vocabulary = {
        QStringLiteral("il"),         QStringLiteral("conducente"),  QStringLiteral("può"),
        QStringLiteral("l’incrocio"), QStringLiteral("è"),           QStringLiteral("velocità"),
        QStringLiteral("–"),          QStringLiteral("sorpasso"),    QStringLiteral("perché"),
        QStringLiteral("Straße"),     QStringLiteral("priorité"),    QStringLiteral("€"),
        QStringLiteral("segnale"),    QStringLiteral("carreggiata"), QStringLiteral("più"),
    };
    QString text;
    for (int i = 0; i < words; ++i) {
        if (i)
            text += QLatin1Char(' ');
        text += vocabulary[random.bounded(int(vocabulary.size()))];
    }
    return text;
}

struct BankFixture {
    BankFixture() {
        ClientDataSet ds;
        ds.AddFieldDef("Id", FieldKind::Integer);
        ds.AddFieldDef("Blocco", FieldKind::String, 7);
        ds.AddFieldDef("Capitolo", FieldKind::String, 2);
        ds.AddFieldDef("Testo", FieldKind::Memo);
        for (int lang = 1; lang <= 3; ++lang)
            ds.AddFieldDef(QStringLiteral("Lingua%1").arg(lang), FieldKind::Memo);
        ds.AddFieldDef("Aiuto", FieldKind::Memo);
        ds.AddFieldDef("Commento", FieldKind::Memo);
        for (const char* name : {"Foto1", "Foto2", "Video1", "Video2", "Audio1"})
            ds.AddFieldDef(name, FieldKind::String, 12);
        for (const char* name : {"Edl1", "Edl2"})
            ds.AddFieldDef(name, FieldKind::String, 20);
        ds.CreateDataSet();
        // Set before the first Append, so that it holds for every row of the bank.
        ds.SetLogChanges(false);
        QRandomGenerator random(2016);
        for (int i = 0; i < kStatements; ++i) {
            ds.Append();
            ds.FieldByName("Id").SetAsInteger(i + 1);
            ds.FieldByName("Blocco").SetAsString(QString::number(100 + i / 20));
            ds.FieldByName("Capitolo").SetAsString(QString::number(1 + i % 25));
            // The arguments are evaluated before the call, so the count is drawn first: 12 to 31
            // words.
            ds.FieldByName("Testo").SetAsString(bankText(random, 12 + random.bounded(20)));
            for (int lang = 1; lang <= 3; ++lang)
                ds.FieldByName(QStringLiteral("Lingua%1").arg(lang))
                    .SetAsString(bankText(random, 12 + random.bounded(20)));
            ds.FieldByName("Aiuto").SetAsString(bankText(random, 30 + random.bounded(40)));
            // Every third statement has a comment, 2,406 of the 7,218.
            if (i % 3 == 0)
                ds.FieldByName("Commento").SetAsString(bankText(random, 20 + random.bounded(30)));
            // Numbered from 1 and padded to five digits, as in F00001.jpg, so each name occurs
            // once. BM_BankLocatePictureName builds the same form and finds nothing if the two
            // differ.
            ds.FieldByName("Foto1").SetAsString(QStringLiteral("F%1.jpg").arg(i + 1, 5, 10, QLatin1Char('0')));
            ds.FieldByName("Audio1").SetAsString(QStringLiteral("A%1.mp3").arg(i + 1, 5, 10, QLatin1Char('0')));
            ds.Post();
        }
        path = dir.filePath("BANCA.RKD");
        ds.SaveToFile(path);
    }
    QTemporaryDir dir;
    QString path;
};

BankFixture& bank() {
    static BankFixture f;
    return f;
}

void BM_BankBinaryLoad(benchmark::State& state) {
    loadEveryRound(state, bank().path, kStatements);
}

// What the question windows do with a statement: read its texts.
void BM_BankReadEveryText(benchmark::State& state) {
    ClientDataSet ds;
    ds.LoadFromFile(bank().path);
    for (auto _ : state) {
        qsizetype length = 0;
        for (ds.First(); !ds.Eof(); ds.Next())
            length += ds.FieldByName("Testo").AsString().size() + ds.FieldByName("Aiuto").AsString().size();
        benchmark::DoNotOptimize(length);
    }
}

// Long texts compared over and over: the statements ordered by their texts. Three indexes in turn,
// since the order of the index left is kept and taken again without sorting.
void BM_BankSortOnLongText(benchmark::State& state) {
    ClientDataSet ds;
    ds.LoadFromFile(bank().path);
    for (auto _ : state) {
        // A round is three changes of index, and the time shown is their sum.
        for (const char* index : {"Capitolo;Testo", "Lingua1", "Aiuto"})
            ds.SetIndexFieldNames(index);
    }
}

// Finding the statement that shows a picture, as the picture and clip checks do.
void BM_BankLocatePictureName(benchmark::State& state) {
    ClientDataSet ds;
    ds.LoadFromFile(bank().path);
    for (auto _ : state) {
        // The step is 7218 / 20 = 360, so i runs 1, 361 and so on to 7201: 21 searches a round,
        // spread from the first statement to nearly the last. The time shown is for all 21.
        for (int i = 1; i <= kStatements; i += kStatements / 20) {
            if (!ds.Locate("Foto1", QStringLiteral("F%1.jpg").arg(i, 5, 10, QLatin1Char('0'))))
                state.SkipWithError("not found");
        }
    }
}

void BM_MemoryOfLoadedBank(benchmark::State& state) {
    for (auto _ : state) {
        // Large buffers are mapped apart from the heap: both count.
        const auto held = [] {
            const struct mallinfo2 info = mallinfo2();
            return info.uordblks + info.hblkhd;
        };
        malloc_trim(0);
        const size_t before = held();
        auto ds = std::make_unique<ClientDataSet>();
        ds->LoadFromFile(bank().path);
        const size_t after = held();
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
// One round is enough, because the figure wanted is the held_MB counter and not the time.
BENCHMARK(BM_MemoryOfLoadedArchive)->Iterations(1);
BENCHMARK(BM_BankBinaryLoad)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BankReadEveryText)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BankSortOnLongText)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BankLocatePictureName)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_MemoryOfLoadedBank)->Iterations(1);

// Supplies the main function, which reads the benchmark options and runs what is registered above.
BENCHMARK_MAIN();
