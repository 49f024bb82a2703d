#pragma once

#include "core/Globals.h"
#include "core/Log.h"
#include "dataset/ClientDataSet.h"
#include "engine/ArchiveLayout.h"
#include "support/FakeClock.h"
#include "support/FakeMessages.h"
#include "support/TestEnvironment.h"

#include <QFile>

#include <gtest/gtest.h>

// A fresh program state with full logging on a clock that stands still at 2026-03-15 10:00; every
// message box is answered at once and recorded: by FakeMessages for the model, by DialogScript on
// the real boxes for the windows (ResultsTestWith<DialogScript>).
template <class Boxes>
class ResultsTestWith : public testing::Test {
protected:
    void SetUp() override {
        ResetGlobalsForTesting();
        ModoLogging = 2;
    }
    void TearDown() override { ResetGlobalsForTesting(); }

    static void newArchive(ClientDataSet& archive) {
        DefineArchivioAllievoFields(archive);
        ASSERT_TRUE(archive.CreateDataSet());
    }
    static void newHistory(ClientDataSet& history) {
        DefineStoricoSchedeFields(history);
        ASSERT_TRUE(history.CreateDataSet());
    }
    static void addSheet(ClientDataSet& history, const QDateTime& when, int errors, int questions = 30,
                         const QString& list = QString()) {
        ASSERT_TRUE(history.Append());
        history.FieldByName(QStringLiteral("DatScheda")).SetAsDateTime(when);
        history.FieldByName(QStringLiteral("ErrScheda")).SetAsInteger(errors);
        history.FieldByName(QStringLiteral("TotDomande")).SetAsInteger(questions);
        history.FieldByName(QStringLiteral("List_IdMaster_Risp_Ok")).SetAsString(list);
        ASSERT_TRUE(history.Post()) << history.ErrorString().toStdString();
    }

    // The lines of today's log.
    QStringList logLines() const {
        QFile file(logwriter::logFileFor(time.clock.now().date()));
        if (!file.open(QIODevice::ReadOnly))
            return {};
        return QString::fromUtf8(file.readAll()).split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
    }
    bool logged(const QString& text) const {
        for (const QString& line : logLines()) {
            if (line.contains(text))
                return true;
        }
        return false;
    }

    TestFolder folder;
    ScopedFakeClock time;
    Boxes boxes;
};

using ResultsTest = ResultsTestWith<FakeMessages>;
