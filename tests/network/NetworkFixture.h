/*
 * Gives each test a listening HTTPS server, a folder and a record of progress, while the backend
 * is shared by all of them. Its helpers turn the callback-driven download into a plain call that
 * returns a result.
 */
#pragma once

#include "platform/NetworkBackend.h"
#include "platform/NetworkModule.h"
#include "support/TestEnvironment.h"
#include "support/net/LoopbackHttpsServer.h"

#include <QEventLoop>
#include <QFile>
#include <QTimer>

#include <gtest/gtest.h>

#include <optional>

// The real module with the loopback certificate trusted, a server and a temporary folder.
class NetworkModule : public testing::Test {
protected:
    // Runs once for the suite, before any server listens; the trust then holds for all its tests.
    static void SetUpTestSuite() {
        platform::NetworkBackend* backend = platform::networkBackend();
        ASSERT_NE(backend, nullptr) << platform::networkModuleError().toStdString();
        QString error;
        ASSERT_TRUE(backend->trustCertificatesForTesting(testsupport::LoopbackHttpsServer::certificateFile(), error))
            << error.toStdString();
    }

    void SetUp() override { ASSERT_TRUE(server.listen()); }

    platform::NetworkBackend& backend() { return *platform::networkBackend(); }

    platform::DownloadRequest request(const QString& path, qint64 largest = 64 * 1024 * 1024) const {
        // The target is the same file whatever the path, which is why tests use request("").file
        // to name it.
        return {server.url(path), folder.file(QStringLiteral("installer.exe")), largest, 30000};
    }

    // Turns the event loop until `finished` comes (nothing after 20 s means it never will).
    std::optional<platform::DownloadResult> run(const platform::DownloadRequest& r) {
        std::optional<platform::DownloadResult> result;
        QEventLoop loop;
        QTimer::singleShot(20000, &loop, &QEventLoop::quit);
        auto job = backend().download(
            r,
            [this](qint64 received, qint64 total) {
                progress.push_back({received, total});
            },
            [&](const platform::DownloadResult& done) {
                result = done;
                loop.quit();
            });
        // A result may come before download() returns. quit() does nothing to a loop not yet
        // running, so exec() would then wait the full 20 s.
        if (!result)
            loop.exec();
        return result;
    }

    static QByteArray contentOf(const QString& file) {
        QFile f(file);
        // A missing file and an empty one both give an empty array.
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }

    static void turnEventLoop(int ms) {
        QEventLoop loop;
        QTimer::singleShot(ms, &loop, &QEventLoop::quit);
        loop.exec();
    }

    testsupport::LoopbackHttpsServer server;
    TestFolder folder;
    // Adds up over every run() of a test; nothing clears it in between.
    std::vector<std::pair<qint64, qint64>> progress;
};
