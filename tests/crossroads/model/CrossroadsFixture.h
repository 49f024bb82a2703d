/*
 * Shared ground for the crossroads tests: a temporary program folder and clip folder, a fake clock
 * and player, recorded message boxes, and a real engine, table and trainer on top of them. A test
 * writes a table, which also creates the clips, then calls start() to open it and build the
 * trainer, and after that uses load() and enter(). strip() and logText() read back what the
 * trainer shows and logs.
 */
#pragma once

#include "core/Globals.h"
#include "core/InstallPaths.h"
#include "core/Log.h"
#include "crossroads/model/CrossEngine.h"
#include "crossroads/model/CrossTrainer.h"
#include "demo/DemoCrossroads.h"
#include "support/FakeClock.h"
#include "support/FakeCrossPlayer.h"
#include "support/FakeMessages.h"
#include "support/TestEnvironment.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

#include <memory>

// A record of the segment table's entries (order, start), the rest filled as the demo does.
inline TCrossRecord crossRecord(const QString& number, const QString& sequenza,
                                const QList<QPair<QString, int>>& entries = {}, const QStringList& alternatives = {}) {
    TCrossRecord r;
    r.Incrocio = number;
    r.Sequenza = sequenza;
    // One colour and one area for each letter, so the record passes the table's checks. There are
    // five colours, which sets the longest order at five.
    r.Colori = QStringLiteral("rgbcn").left(sequenza.size());
    for (int k = 0; k < sequenza.size(); ++k)
        r.Aree[k] = QRect(10 + 60 * k, 20, 40, 40);
    // value() gives an empty string past the end of the list, so missing alternatives stay empty.
    r.Seq_2 = alternatives.value(0);
    r.Seq_3 = alternatives.value(1);
    r.Seq_4 = alternatives.value(2);
    // Entry 1 has no order and marks the end of the right animation: for ABC that is 3 + 40 = 43.
    // The entries passed in follow from index 2.
    r.SErr[1] = {QString(), int(sequenza.size()) + 40};
    for (int i = 0; i < entries.size(); ++i)
        r.SErr[i + 2] = {entries[i].first, entries[i].second};
    return r;
}

// The demo's table and help in the program folder, a placeholder clip for every crossroads in the
// crossroads folder, the trainer on a fake player; message boxes recorded, the log on.
class CrossroadsTest : public testing::Test {
protected:
    void SetUp() override {
        // Reset first, since the settings and paths below are globals it would otherwise wipe.
        ResetGlobalsForTesting();
        ModoLogging = 2;
        ModoBeep = 1;
        installPaths().PathPrg = folder.path() + QStringLiteral("Program/");
        installPaths().PathCrs = folder.path() + QStringLiteral("Cross/");
        QDir().mkpath(installPaths().PathPrg);
        QDir().mkpath(installPaths().PathCrs);
    }
    void TearDown() override {
        // The trainer goes before the globals are reset and while the engine and table it was
        // built on still exist.
        trainer.reset();
        ResetGlobalsForTesting();
    }

    QString tableFile() const { return installPaths().PathPrg + QStringLiteral("rk_cross.cds"); }

    void writeTable(const QList<TCrossRecord>& records) {
        QString error;
        ASSERT_TRUE(demo::writeCrossroadsTable(tableFile(), records, &error)) << error.toStdString();
        for (const TCrossRecord& r : records)
            writeClip(r.Incrocio.left(3));
    }
    void writeDemoTable() {
        QList<TCrossRecord> records;
        for (const demo::DemoCrossroads& c : demo::demoCrossroads())
            records << c.record;
        writeTable(records);
        QString error;
        ASSERT_TRUE(demo::writeCrossroadsHelp(installPaths().PathPrg + QStringLiteral("Crosshlp.txt"), &error));
    }
    void writeClip(const QString& name) {
        QFile clip(installPaths().PathCrs + QStringLiteral("Crs") + name + QStringLiteral(".RKA"));
        ASSERT_TRUE(clip.open(QIODevice::WriteOnly));
        // The literal is split because a hex escape takes in as many hex digits as follow: joined,
        // the A would become part of the escape.
        clip.write("VT\xA7"
                   "Aclip");
    }

    // Opens the table and starts a showing of the trainer.
    void start() {
        ASSERT_TRUE(table.Open(tableFile()));
        trainer = std::make_unique<CrossTrainer>(table, engine);
        trainer->AvvioCross(installPaths().PathPrg + QStringLiteral("Crosshlp.txt"), 7);
        trainer->Attivazione(mqAuto);
    }
    void load(const QString& number) {
        trainer->IncrocioCorrente = number;
        trainer->CaricaIncrocio(number);
    }
    void enter(std::initializer_list<int> vehicles) {
        for (int k : vehicles)
            trainer->HotspotClick(k);
    }
    // An empty place gives "_", so the result keeps the position of each letter, as in "AC___".
    QString strip() const {
        QString letters;
        for (const TCrossDisplay::Posizione& p : trainer->display.striscia)
            letters += p.lettera.isEmpty() ? QStringLiteral("_") : p.lettera;
        return letters;
    }
    QString logText() {
        // The log's name depends on the date, so it is taken from the fake clock.
        QFile f(logwriter::logFileFor(clock.clock.now().date()));
        return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
    }

    TestFolder folder;
    ScopedFakeClock clock;
    FakeMessages boxes;
    FakeCrossPlayer player;
    // Takes the player by its declaration above; the trainer stays last so that it is destroyed
    // first.
    CrossEngine engine{player};
    TCrossTable table;
    std::unique_ptr<CrossTrainer> trainer;
};
