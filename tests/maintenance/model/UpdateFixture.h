#pragma once

#include "core/Globals.h"
#include "core/InstallPaths.h"
#include "core/Log.h"
#include "maintenance/model/Update.h"
#include "maintenance/model/UpdateSite.h"
#include "platform/InstallerCopies.h"
#include "platform/InstallerPackage.h"
#include "platform/NetworkModule.h"
#include "settings/Opzioni.h"
#include "support/FakeClock.h"
#include "support/FakeNetworkBackend.h"
#include "support/FakeProcesses.h"
#include "support/FakeShell.h"
#include "support/FakeSystemFacts.h"
#include "support/ScopedFake.h"
#include "support/ScopedOption.h"
#include "support/TestEnvironment.h"
#include "support/net/StandInPackage.h"
#include "widgets/DialogScript.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>

// A connected school server with its backup folder in a private folder, the maker's site in a
// fake network module, the installer's start and the program's end recorded, every box answered
// by the script and every label and balloon of the update panel kept.
class UpdateTest : public testing::Test {
protected:
    UpdateTest() {
        ResetGlobalsForTesting();
        installPaths().PathPrg = tmp.programDir();
        installPaths().PathBak = tmp.path() + QStringLiteral("dati/Backup/");
        QDir().mkpath(installPaths().PathBak);
        ModoLogging = 2;
        Opzioni.hooks = {};
        Opzioni.hooks.terminate = [] {};
        Opzioni.DataLastUpdate = DataNulla;
        facts.fake.connected = true;
        platform::setNetworkBackendForTesting(&net);
        rkUpdate.ResetForTesting();
        rkUpdate.hooks.label = [this](const QString& text) { labels << text; };
        rkUpdate.hooks.balloon = [this](QPoint, const QString& title, const QString& text, int) {
            balloons << title + QStringLiteral(": ") + text;
        };
    }
    ~UpdateTest() override {
        rkUpdate.ResetForTesting();
        platform::setNetworkBackendForTesting(nullptr);
        Opzioni.hooks = {};
        ResetGlobalsForTesting();
        ModoLogging = 1;
    }

    static QString build() { return TrkUpdate::BuildProgramma(); }
    // The package of a newer build, as the update page names it.
    static QString newer() { return platform::installerFileName(QStringLiteral("9.99.999")); }
    static QByteArray key() { return updatesite::chiavePubblica(); }
    // The package of build 9.99.999: control data only, made once.
    static const QByteArray& setup() {
        static const QByteArray package = testsupport::standInPackage(QStringLiteral("9.99.999"));
        return package;
    }

    // The update page names `installer` for the running build; the site holds it with its signature.
    void site(const QString& installer = newer(), const QByteArray& content = setup()) {
        net.pages.insert(updatesite::paginaAggiornamenti(),
                         "<html><p>Vantorigo_" + build().toLatin1() + " " + installer.toLatin1() + "</p></html>");
        net.files.insert(updatesite::indirizzoFile(installer), content);
        net.files.insert(updatesite::indirizzoFile(installer + ".sig"), FakeNetworkBackend::sign(content, key()));
    }

    static void put(const QString& file, const QByteArray& content) {
        QFile f(file);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(content);
    }

    // One installer was started, and from a copy of `shared` in the private folder, holding
    // `bytes`; the copy is gone afterwards (safe mode: nobody reads it).
    void expectStartedCopyOf(const QString& shared, const QByteArray& bytes) const {
        ASSERT_EQ(shell.fake.requests.size(), 1);
        const QString started = shell.fake.requests[0].mid(QStringLiteral("install ").size());
        EXPECT_TRUE(started.startsWith(platform::installerCopiesFolder() + QLatin1Char('/'))) << qPrintable(started);
        EXPECT_EQ(QFileInfo(started).fileName(), QFileInfo(shared).fileName());
        EXPECT_EQ(shell.fake.started, QList<QByteArray>{bytes});
        EXPECT_FALSE(QFileInfo::exists(started));
    }

    bool logged(const QString& text) const {
        QFile f(logwriter::logFileFor(time.clock.now().date()));
        return f.open(QIODevice::ReadOnly) && QString::fromUtf8(f.readAll()).contains(text);
    }

    TestFolder tmp;
    ScopedFakeClock time{QDateTime(QDate(2026, 12, 10), QTime(18, 5))};
    ScopedFake<FakeSystemFacts, platform::setSystemFacts> facts;
    ScopedFake<FakeShell, platform::setShell> shell;
    ScopedFake<FakeProcesses, platform::setProcesses> processes;
    FakeNetworkBackend net;
    DialogScript script;
    QStringList labels;
    QStringList balloons;
};
