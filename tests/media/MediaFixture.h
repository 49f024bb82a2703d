/*
 * Gives the media tests a common start: clean globals, empty clip folders of their own and helpers
 * to write files and compare folder contents. Derived fixtures call SetUp first and TearDown last,
 * so the paths are in place before they build anything on them.
 */
#pragma once

#include "core/Globals.h"
#include "core/InstallPaths.h"
#include "settings/Opzioni.h"
#include "support/TestEnvironment.h"
#include "widgets/DialogScript.h"

#include <QCryptographicHash>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QMap>

#include <gtest/gtest.h>

// Clip folders in a test folder (below "clips/", away from the program's log), the missing-media option at its default,
// message boxes recorded.
class MediaTest : public testing::Test {
protected:
    void SetUp() override {
        ResetGlobalsForTesting();
        // Set after the reset, so the reset cannot undo them. The trailing slash matters: file
        // names are appended directly.
        installPaths().PathVid = folder.path() + QStringLiteral("clips/Video/");
        installPaths().PathCrs = folder.path() + QStringLiteral("clips/Cross/");
        QDir().mkpath(installPaths().PathVid + QStringLiteral("Explain"));
        QDir().mkpath(installPaths().PathCrs);
        setIgnoraFileMancanti(false);
    }
    void TearDown() override {
        setIgnoraFileMancanti(false);
        ResetGlobalsForTesting();
    }

    static void setIgnoraFileMancanti(bool ignore) {
        Opzioni.Param_EBase.SetParameter(QStringLiteral("PIgnoraFileExistFile"),
                                         ignore ? QStringLiteral("Abilitata") : QStringLiteral("Disabilitata"));
    }

    // Returns nothing because ASSERT_TRUE needs a void function; a failure here does not stop the
    // calling test.
    static void writeFile(const QString& fileName, const QByteArray& contents) {
        QDir().mkpath(QFileInfo(fileName).path());
        QFile file(fileName);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly)) << fileName.toStdString();
        file.write(contents);
    }

    // Every file below a folder with the checksum of its bytes.
    static QMap<QString, QByteArray> checksums(const QString& folder) {
        QMap<QString, QByteArray> sums;
        QDirIterator files(folder, QDir::Files, QDirIterator::Subdirectories);
        while (files.hasNext()) {
            QFile file(files.next());
            // A file that cannot be opened is left out of the map, so it shows up as a difference
            // in a comparison.
            if (file.open(QIODevice::ReadOnly))
                sums.insert(file.fileName(), QCryptographicHash::hash(file.readAll(), QCryptographicHash::Sha256));
        }
        return sums;
    }

    TestFolder folder;
    DialogScript boxes;
};
