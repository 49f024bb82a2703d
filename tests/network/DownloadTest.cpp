/*
 * Downloads from loopback HTTPS servers that answer with whole, short, padded, slow, redirected or
 * failing replies. Tests that need only the outcome go through run(), then compare the result, the
 * target file and the ".part" file beside it. The two that stop or drop a job keep the job
 * themselves and turn their own event loop.
 */
#include "NetworkFixture.h"

#include <QDir>
#include <QFileInfo>

#include <memory>

namespace {

// Has to match the name the module gives to an unfinished file. Only the stopped download asserts
// that such a file exists; with a wrong suffix, the checks elsewhere that none is left would pass
// without testing anything.
QString partOf(const QString& file) {
    return file + QStringLiteral(".part");
}

} // namespace

TEST_F(NetworkModule, DownloadStreamsTheWholeBodyAndReplacesTheOlderFile) {
    // 3145745 bytes: the odd 17 at the end keep the body from being a whole number of even-sized
    // blocks, so a short last piece has to be stored too.
    constexpr qint64 size = 3 * 1024 * 1024 + 17;
    server.serveStream("/files/UPDM_1.99.016.exe", size);
    const platform::DownloadRequest r = request("/files/UPDM_1.99.016.exe");
    QFile old(r.file);
    // The older file is there first, so the download has to replace an existing target and not
    // just create one.
    ASSERT_TRUE(old.open(QIODevice::WriteOnly) && old.write("older installer") > 0);
    old.close();

    const auto result = run(r);

    ASSERT_TRUE(result);
    ASSERT_TRUE(result->ok) << result->error.toStdString();
    EXPECT_EQ(result->bytes, size);
    const QByteArray stored = contentOf(r.file);
    ASSERT_EQ(stored.size(), size);
    // Samples the first byte, the one at 1572872 and the last at 3145744. Since the size is
    // already checked, these show lost or shifted content without comparing every byte.
    for (qint64 offset : {qint64(0), size / 2, size - 1})
        EXPECT_EQ(stored.at(offset), testsupport::LoopbackHttpsServer::streamByte(offset)) << offset;
    EXPECT_FALSE(QFileInfo::exists(partOf(r.file)));
    // Without any progress the loop below would check nothing and still pass.
    ASSERT_FALSE(progress.empty());
    for (const auto& [received, total] : progress) {
        EXPECT_EQ(total, size);
        EXPECT_LE(received, size);
    }
}

TEST_F(NetworkModule, DownloadFollowsARedirectThatStaysOnHttps) {
    server.serveBytes("/files/new.exe", "installer");
    server.serveRedirect("/files/old.exe", server.url("/files/new.exe"));

    const auto result = run(request("/files/old.exe"));

    // An empty result means that run() gave up waiting, so it is tested before its fields are
    // read, in the message as well.
    ASSERT_TRUE(result && result->ok) << (result ? result->error.toStdString() : "no answer");
    EXPECT_EQ(contentOf(request("").file), "installer");
}

// A failed download leaves the file it would replace as it was and no ".part" behind.
TEST_F(NetworkModule, FailedDownloadsKeepTheOlderFileAndSayWhy) {
    // Each case sets up its own reply to one path. The cap is the largest size allowed, and the
    // error is a piece of text that the message must contain, not the whole of it.
    struct Case {
        const char* name;
        std::function<void(testsupport::LoopbackHttpsServer&)> serve;
        QString path;
        qint64 largest;
        QString error;
    };
    const QByteArray body(4000, 'x');
    // The cap is 1048576 bytes in the cases that are not about it. The stream of 2 << 20 announces
    // 2097152, twice that, while the 4000 bytes sent without a length can be found too long for a
    // cap of 1000 only as they arrive.
    const std::vector<Case> cases = {
        {"not found", [](auto& s) { s.serveStatus("/f", 404); }, "/f", 1 << 20, "404"},
        {"server error", [](auto& s) { s.serveStatus("/f", 500); }, "/f", 1 << 20, "500"},
        {"redirect to http", [](auto& s) { s.serveRedirect("/f", "http://127.0.0.1:9/f"); }, "/f", 1 << 20,
         "non sicuro"},
        {"body shorter than its length", [&](auto& s) { s.serveWrongLength("/f", body, 8000); }, "/f", 1 << 20, "/f"},
        {"announced past the cap", [](auto& s) { s.serveStream("/f", 2 << 20); }, "/f", 1 << 20, "dimensione massima"},
        {"past the cap with no length announced", [&](auto& s) { s.serveWrongLength("/f", body, -1); }, "/f", 1000,
         "dimensione massima"},
        {"empty body", [](auto& s) { s.serveBytes("/f", QByteArray()); }, "/f", 1 << 20, "Nessun dato"},
        {"no size allowed", [](auto& s) { s.serveBytes("/f", "x"); }, "/f", 0, "dimensione massima"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A server for each case keeps the replies to the same path from mixing with those of the
        // case before.
        testsupport::LoopbackHttpsServer own;
        ASSERT_TRUE(own.listen());
        c.serve(own);
        const QString file = folder.file(QStringLiteral("installer.exe"));
        QFile old(file);
        // Written again in each round because the cases share one target path, and a case that
        // wrongly replaced it would spoil the next.
        ASSERT_TRUE(old.open(QIODevice::WriteOnly | QIODevice::Truncate) && old.write("older installer") > 0);
        old.close();

        const auto result = run({own.url(c.path), file, c.largest, 30000});

        ASSERT_TRUE(result);
        EXPECT_FALSE(result->ok);
        EXPECT_TRUE(result->error.contains(c.error)) << result->error.toStdString();
        EXPECT_EQ(contentOf(file), "older installer");
        EXPECT_FALSE(QFileInfo::exists(partOf(file)));
    }
}

// Under HTTP/1.1 the reply ends where its Content-Length says: what a server sends past it is no
// part of the file and never reaches the disk, so a padded installer fails its signature.
TEST_F(NetworkModule, DownloadStoresNothingPastTheAnnouncedLength) {
    server.serveWrongLength("/f", QByteArray(4000, 'x'), 1000);

    const auto result = run(request("/f"));

    ASSERT_TRUE(result && result->ok) << (result ? result->error.toStdString() : "no answer");
    // The download must succeed: the 3000 bytes beyond the announced 1000 are dropped, not
    // reported as an error.
    EXPECT_EQ(result->bytes, 1000);
    EXPECT_EQ(contentOf(request("").file), QByteArray(1000, 'x'));
}

TEST_F(NetworkModule, DownloadRefusesPlainHttpWithoutConnecting) {
    // The port is that of the running server, so a refusal cannot be put down to nothing listening
    // there. The error has to name https instead.
    const auto result = run({QStringLiteral("http://127.0.0.1:%1/f").arg(server.port()), request("").file, 100, 30000});

    ASSERT_TRUE(result);
    EXPECT_FALSE(result->ok);
    EXPECT_TRUE(result->error.contains("https")) << result->error.toStdString();
    EXPECT_TRUE(server.requests().isEmpty());
}

TEST_F(NetworkModule, DownloadFromAnUntrustedCertificateFails) {
    // This certificate pair is not the one trusted in SetUpTestSuite(), so the TLS handshake fails
    // and the server records no request.
    testsupport::LoopbackHttpsServer stranger(QStringLiteral(VT_NETWORK_TEST_DIR "/stranger-cert.pem"),
                                              QStringLiteral(VT_NETWORK_TEST_DIR "/stranger-key.pem"));
    ASSERT_TRUE(stranger.listen());
    stranger.serveBytes("/f", "installer");

    const auto result = run({stranger.url("/f"), request("").file, 100, 30000});

    ASSERT_TRUE(result);
    EXPECT_FALSE(result->ok);
    EXPECT_FALSE(QFileInfo::exists(request("").file));
    EXPECT_TRUE(stranger.requests().isEmpty());
}

TEST_F(NetworkModule, DownloadWithNoByteForTooLongFails) {
    server.serveSlow("/f", 3000, 1000, 5000);
    platform::DownloadRequest r = request("/f");
    // 300 ms runs out long before run() gives up at 20 s, which would return no result at all
    // instead of a failed one.
    r.stallTimeoutMs = 300;

    const auto result = run(r);

    ASSERT_TRUE(result);
    EXPECT_FALSE(result->ok);
    EXPECT_TRUE(result->error.contains("Nessun dato ricevuto per")) << result->error.toStdString();
    EXPECT_FALSE(QFileInfo::exists(partOf(r.file)));
}

// Cancelled or dropped mid-body: no callback any more and nothing left on disk.
TEST_F(NetworkModule, StoppedDownloadCallsNothingAndRemovesItsPart) {
    // Cancelling keeps the job object alive, dropping destroys it; both must end the same way.
    for (const bool drop : {false, true}) {
        SCOPED_TRACE(drop ? "dropped" : "cancelled");
        server.serveSlow("/slow", 200 * 1024, 1024, 20);
        const platform::DownloadRequest r = request("/slow");
        bool finished = false;
        bool started = false;
        QEventLoop loop;
        QTimer::singleShot(20000, &loop, &QEventLoop::quit);
        auto job = backend().download(
            r,
            [&](qint64 received, qint64) {
                // Only the first bytes end the loop, which leaves most of the 200 KiB still to
                // come when the job is stopped.
                if (received > 0 && !started) {
                    started = true;
                    loop.quit();
                }
            },
            [&](const platform::DownloadResult&) { finished = true; });
        loop.exec();
        ASSERT_TRUE(started);
        // Shows that the part is really on disk at this point, so its absence below means that it
        // was removed.
        ASSERT_TRUE(QFileInfo::exists(partOf(r.file)));

        if (drop)
            job.reset();
        else
            job->cancel();
        // Gives a late callback 200 ms to arrive; checked at once, the flag would be false
        // whatever the module does.
        turnEventLoop(200);

        EXPECT_FALSE(finished);
        EXPECT_FALSE(QFileInfo::exists(partOf(r.file)));
        EXPECT_FALSE(QFileInfo::exists(r.file));
    }
}

TEST_F(NetworkModule, JobDroppedFromItsOwnFinishedCallbackIsSafe) {
    server.serveBytes("/f", "installer");
    std::unique_ptr<platform::DownloadJob> job;
    bool ok = false;
    QEventLoop loop;
    QTimer::singleShot(20000, &loop, &QEventLoop::quit);
    job = backend().download(request("/f"), {}, [&](const platform::DownloadResult& result) {
        ok = result.ok;
        // Destroys the job while it is still delivering its result, so the module must not touch
        // the job after the callback returns.
        job.reset();
        loop.quit();
    });
    loop.exec();
    // Events still queued for the destroyed job get their turn here, where a late use of it would
    // show up.
    turnEventLoop(50);

    EXPECT_TRUE(ok);
    EXPECT_EQ(contentOf(request("").file), "installer");
}

// The update page comes through fetchPage, so the added certificates count there too.
TEST_F(NetworkModule, PagesOverHttpsTrustTheAddedCertificates) {
    server.serveBytes("/files/SoftwareUpd.htm", "Vantorigo_1.00.000 UPDM_1.00.001.exe");
    QByteArray body;
    QString error;

    // fetchPage() gives its answer as a return value and fills the body, so no event loop is
    // needed here.
    EXPECT_TRUE(backend().fetchPage(server.url("/files/SoftwareUpd.htm"), 20000, 1024, body, error))
        << error.toStdString();
    EXPECT_EQ(body, "Vantorigo_1.00.000 UPDM_1.00.001.exe");
}
