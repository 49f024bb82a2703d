#pragma once

#include "core/Globals.h"
#include "core/InstallPaths.h"
#include "core/Log.h"
#include "platform/PathMap.h"
#include "settings/Opzioni.h"
#include "support/FakeClock.h"
#include "support/TestEnvironment.h"
#include "widgets/DialogScript.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

// A fresh program state in a private folder (the pretend executable is <tmp>/program/Vantorigo and
// the path map's drives live under <tmp>/root), with every log line kept and the message boxes
// answered by the script.
class OptionsTest : public testing::Test {
protected:
    OptionsTest() {
        ResetGlobalsForTesting();
        installPaths().PathPrg = tmp.programDir();
        ModoLogging = 2;
        opz.hooks.terminate = [] {};
    }
    ~OptionsTest() override {
        ResetGlobalsForTesting();
        ModoLogging = 1;
        ModoBeep = 1;
    }

    // Today's log lines without their time: the tag padded to 8, a blank, the text.
    QStringList logLines() const {
        QFile f(logwriter::logFileFor(time.clock.now().date()));
        QStringList out;
        if (!f.open(QIODevice::ReadOnly))
            return out;
        for (const QString& line : QString::fromUtf8(f.readAll()).split(QStringLiteral("\r\n"), Qt::SkipEmptyParts))
            out << line.mid(9);
        return out;
    }
    // The texts of the lines with this tag.
    QStringList logTexts(const QString& tag) const {
        QStringList out;
        for (const QString& line : logLines())
            if (line.startsWith(tag))
                out << line.mid(9);
        return out;
    }

    // Makes the folder a Windows-style word names.
    static void makeFolder(const QString& word) { QDir().mkpath(platform::PathMap::toLocal(word)); }

    TestFolder tmp;
    ScopedFakeClock time;
    DialogScript script;
    TOpzioni opz;
};
