#pragma once

#include "core/Globals.h"
#include "core/InstallPaths.h"
#include "core/Log.h"
#include "settings/Opzioni.h"
#include "support/FakeClock.h"
#include "support/TestEnvironment.h"
#include "widgets/DialogScript.h"

#include <QDateTime>
#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>

// A fresh program state in a private folder: the pretend executable is <tmp>/program/Vantorigo,
// every log line is kept, message boxes are answered by the script, and ending the program is
// only counted.
class SettingsTest : public testing::Test {
protected:
    SettingsTest() {
        ResetGlobalsForTesting();
        installPaths().PathPrg = tmp.programDir();
        ModoLogging = 2;
        opz.hooks.terminate = [this] { ++terminations; };
        opz.hooks.hideWindow = [this] { ++hidden; };
    }
    ~SettingsTest() override {
        ResetGlobalsForTesting();
        ModoLogging = 1;
        ModoBeep = 1;
    }

    QString settingsFile() const { return tmp.programDir() + QStringLiteral("Vantorigo.xml"); }

    static QByteArray readAll(const QString& path) {
        QFile f(path);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    static void writeAll(const QString& path, const QByteArray& bytes) {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    }
    // Puts the file's time well in the past, so that any rewrite shows.
    static QDateTime ageFile(const QString& path) {
        QFile f(path);
        f.open(QIODevice::ReadWrite);
        f.setFileTime(QDateTime::currentDateTime().addDays(-3), QFileDevice::FileModificationTime);
        return QFileInfo(path).lastModified();
    }

    // The texts of today's log lines, without time and tag.
    QStringList logTexts() const {
        QFile f(logwriter::logFileFor(time.clock.now().date()));
        QStringList out;
        if (!f.open(QIODevice::ReadOnly))
            return out;
        for (const QString& line : QString::fromUtf8(f.readAll()).split(QStringLiteral("\r\n"), Qt::SkipEmptyParts))
            out << line.mid(18); // "hh:mm:ss TAG----- "
        return out;
    }

    TestFolder tmp;
    ScopedFakeClock time{QDateTime(QDate(2026, 3, 15), QTime(10, 0))};
    DialogScript script;
    TOpzioni opz;
    int terminations = 0;
    int hidden = 0;
};
