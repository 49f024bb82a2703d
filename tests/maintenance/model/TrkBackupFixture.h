#pragma once

#include "backup/BackupTree.h"

#include "backup/VtbReader.h"
#include "core/Globals.h"
#include "core/InstallPaths.h"
#include "core/Log.h"
#include "maintenance/model/Backup.h"
#include "settings/Opzioni.h"
#include "support/FakeClock.h"
#include "support/ScopedOption.h"
#include "support/TestEnvironment.h"
#include "widgets/DialogScript.h"

#include <gtest/gtest.h>

// A school's data folders in a private program folder, the clock at 10 December 2026 18:05, every
// log line kept, boxes answered by the script and backups made without the confirming question.
class TrkBackupTest : public testing::Test {
protected:
    TrkBackupTest() {
        ResetGlobalsForTesting();
        installPaths().PathPrg = tmp.programDir();
        useDataFolders();
        ModoLogging = 2;
        Opzioni.hooks = {};
        Opzioni.hooks.terminate = [] {};
        // The idle work asks for automatic backups only while the options window shows.
        Opzioni.hooks.windowShown = [] { return true; };
        Opzioni.DataLastBackup = DataNulla;
    }
    ~TrkBackupTest() override {
        Opzioni.hooks = {};
        ResetGlobalsForTesting();
        ModoLogging = 1;
    }

    // The folders of the settings are set again whenever the settings are read or written.
    void useDataFolders() {
        installPaths().PathStu = tmp.path() + QStringLiteral("dati/Allievi/");
        installPaths().PathAll = tmp.path() + QStringLiteral("dati/Schede/");
        installPaths().PathBak = tmp.path() + QStringLiteral("dati/Backup/");
        QDir().mkpath(installPaths().PathStu);
        QDir().mkpath(installPaths().PathAll);
        QDir().mkpath(installPaths().PathBak);
    }

    QStringList logTexts(const QString& tag) const {
        QFile f(logwriter::logFileFor(time.clock.now().date()));
        QStringList out;
        if (!f.open(QIODevice::ReadOnly))
            return out;
        for (const QString& line : QString::fromUtf8(f.readAll()).split(QStringLiteral("\r\n"), Qt::SkipEmptyParts))
            if (line.mid(9).startsWith(tag))
                out << line.mid(18);
        return out;
    }

    static QStringList entryNames(const QString& file) {
        VtbReader reader;
        EXPECT_TRUE(reader.check(file)) << qPrintable(reader.errorString());
        QStringList names;
        for (const VtbEntry& e : reader.entries())
            names << e.name;
        return names;
    }

    // Students 0001 and 0360 with archive and history, 0002 with a stick archive and its history.
    static void school() {
        BackupTree::put(installPaths().PathStu + "Allievi.rec", BackupTree::contents(1, 3 * 484));
        BackupTree::put(installPaths().PathStu + "Allievi0.Rec", "zero");
        BackupTree::put(installPaths().PathStu + "Allievi1.Rec", BackupTree::contents(1, 3 * 484));
        for (const char* name :
             {"NQA0001.RKD", "STS0001.RKD", "VTK0002.RKD", "STK0002.RKD", "NQA0360.RKD", "STS0360.RKD"})
            BackupTree::put(installPaths().PathAll + name, BackupTree::contents(name[5] + name[6], 5000));
    }

    QMap<QString, QByteArray> snapshot() const {
        QMap<QString, QByteArray> files;
        for (const QString& folder : {installPaths().PathStu, installPaths().PathAll}) {
            QDirIterator it(folder, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
            while (it.hasNext()) {
                const QString path = it.next();
                files.insert(path, BackupTree::get(path));
            }
        }
        return files;
    }

    TestFolder tmp;
    ScopedFakeClock time{QDateTime(QDate(2026, 12, 10), QTime(18, 5))};
    DialogScript script;
    ScopedOption noQuestion{Opzioni.Param_EBakUpd, QStringLiteral("PConfermaBackup"), QStringLiteral("Disabilitato")};
    TrkBackup backup{bsNull};
};
