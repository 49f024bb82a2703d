#pragma once

#include "core/Globals.h"
#include "core/InstallPaths.h"
#include "dataset/ClientDataSet.h"
#include "engine/ArchiveLayout.h"
#include "platform/PathMap.h"
#include "students/QuizFiles.h"
#include "support/FakeClock.h"
#include "support/FakeDrives.h"
#include "support/FakeMessages.h"
#include "support/ScopedFake.h"
#include "support/TestEnvironment.h"

#include <QDir>

#include <gtest/gtest.h>

#include <optional>

// A school's student folders in a temporary tree, fake sticks under <root>, a clock standing at
// 15 March 2026 and no box waiting for anybody.
template <class Boxes>
class StickTestWith : public ::testing::Test {
public:
    StickTestWith() {
        ResetGlobalsForTesting();
        platform::PathMap::setRoot(folder.path() + QStringLiteral("root"));
        installPaths().PathAll = folder.path() + QStringLiteral("Schede/");
        installPaths().PathStu = folder.path() + QStringLiteral("Allievi/");
        QDir().mkpath(installPaths().PathAll);
        QDir().mkpath(installPaths().PathStu);
    }
    ~StickTestWith() override {
        ResetGlobalsForTesting();
        platform::PathMap::setRoot({});
        for (char c = 'D'; c <= 'Z'; ++c)
            platform::PathMap::setDriveFolder(QLatin1Char(c), {});
    }

    QString root() const { return platform::PathMap::root(); }

    // One archive record per answer: normal answers on `days` from now (negative: in the past),
    // true or false; `sheets` is the exam-sheet counter.
    struct Risposta {
        int giorni;
        bool esatta;
    };
    static bool writeArchive(int codice, const QList<Risposta>& normali, int records, const QString& sheets = "0",
                             const QDateTime& now = QDateTime(QDate(2026, 3, 15), QTime(10, 0))) {
        ClientDataSet archive;
        DefineArchivioAllievoFields(archive);
        if (!archive.CreateDataSet())
            return false;
        for (int i = 0; i < records; ++i) {
            archive.Append();
            archive.FieldByName(QStringLiteral("IdMaster")).SetAsInteger(i + 1);
            archive.FieldByName(QStringLiteral("TagSk")).SetAsString(QStringLiteral("N"));
            if (i < normali.size()) {
                archive.FieldByName(QStringLiteral("dtNormali")).SetAsDateTime(now.addDays(normali[i].giorni));
                archive.FieldByName(QStringLiteral("rsNormali")).SetAsBoolean(normali[i].esatta);
            }
            if (i == 0)
                archive.FieldByName(QStringLiteral("Data")).SetAsString(sheets);
            archive.Post();
        }
        return archive.SaveToFile(GetNameArkAllievo(codice));
    }

    TestFolder folder;
    ScopedFakeClock time;
    ScopedFake<FakeDrives, platform::setDrives> drives;
    Boxes script;
};

// The model's tests record the boxes; the window's answer the real ones (StickTestWith<DialogScript>).
using StickTest = StickTestWith<FakeMessages>;
