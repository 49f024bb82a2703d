/*
 * Gives each student test a data tree of its own, with helpers that fill the list of fixed-size
 * records and read it back. SetUp resets the globals, points the two install paths into the
 * fixture's folder and makes both directories; the static helpers find the list through those
 * paths, so they work only after SetUp. Records leave through bytesOf and writeFile and return
 * through readFile and readList.
 */
#pragma once

#include "core/Globals.h"
#include "core/InstallPaths.h"
#include "dataset/ClientDataSet.h"
#include "students/InfoCustomRecord.h"
#include "students/QuizFiles.h"
#include "students/RecAll.h"
#include "students/StudentArchiveService.h"
#include "support/FakeStudentArchiveService.h"
#include "support/ScopedFake.h"
#include "support/TestEnvironment.h"
#include "widgets/DialogScript.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

// The custom record of the archive of the student with this code, as stored.
inline TInfoCustomAllievo customRecordOf(int codice) {
    ClientDataSet archive;
    TInfoCustomAllievo info = InfoCustomIniziale(mqNone);
    // A failed expectation does not stop here, so the caller still gets a record, which started as
    // the initial one for mqNone.
    EXPECT_TRUE(archive.LoadFromFile(GetNameArkAllievo(codice)));
    EXPECT_TRUE(LeggiInfoCustom(archive, info));
    return info;
}

// A data tree of its own per test: the students list folder and the archives folder, the engine
// replaced by the fake, and message boxes that never wait for anybody.
class StudentsTest : public ::testing::Test {
protected:
    void SetUp() override {
        ResetGlobalsForTesting();
        installPaths().PathStu = folder.path() + QStringLiteral("Allievi/");
        installPaths().PathAll = folder.path() + QStringLiteral("Schede/");
        QDir().mkpath(installPaths().PathStu);
        QDir().mkpath(installPaths().PathAll);
    }
    void TearDown() override { ResetGlobalsForTesting(); }

    static QString listFile() { return installPaths().PathStu + QStringLiteral("Allievi.rec"); }

    static REC_ALL student(const QString& codice, char presenza = 'S', const QString& cognome = QStringLiteral("Rossi"),
                           const QString& nome = QStringLiteral("Mario"), const QString& catPat = QStringLiteral("B")) {
        REC_ALL rec;
        rec.Codice = codice;
        rec.Presenza = presenza;
        rec.Cognome = cognome;
        rec.Nome = nome;
        rec.CatPat = catPat;
        return rec;
    }

    static QByteArray bytesOf(const QList<REC_ALL>& records) {
        QByteArray bytes;
        for (const REC_ALL& rec : records)
            bytes += rec.toBytes();
        return bytes;
    }

    static void writeFile(const QString& fileName, const QByteArray& bytes) {
        QFile file(fileName);
        // ASSERT_ returns from this helper only: the test is marked failed, but its body runs on.
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        ASSERT_EQ(file.write(bytes), bytes.size());
    }

    static QByteArray readFile(const QString& fileName) {
        QFile file(fileName);
        // A file that cannot be opened gives the same empty bytes as an empty file.
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

    static void writeList(const QList<REC_ALL>& records) { writeFile(listFile(), bytesOf(records)); }

    static QList<REC_ALL> readList() {
        const QByteArray bytes = readFile(listFile());
        QList<REC_ALL> records;
        // A tail shorter than one record is dropped: with two and a half records the loop runs
        // twice and stops.
        for (qsizetype at = 0; at + REC_ALL::Size <= bytes.size(); at += REC_ALL::Size)
            records.append(REC_ALL::fromBytes(bytes.constData() + at));
        return records;
    }

    // Members outlive TearDown, as the fixture is destroyed after it.
    TestFolder folder;
    DialogScript script;
    ScopedFake<FakeStudentArchiveService, setStudentArchiveService> archives;
};
