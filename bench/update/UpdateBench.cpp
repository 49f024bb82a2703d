// A 64 MB installer from the loopback HTTPS server: the network module's download (streamed to
// "<file>.part", renamed) and its signature check, against a bare Qt Network download to disk
// and one SHA-512 pass over the file, in the same run. Prints both, the ratio and the memory the
// module's download took beyond what the process held before.

#include "platform/NetworkBackend.h"
#include "platform/NetworkModule.h"
#include "support/net/DetachedSigning.h"
#include "support/net/LoopbackHttpsServer.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QEventLoop>
#include <QFile>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QSslCertificate>
#include <QSslConfiguration>
#include <QTemporaryDir>

#include "BenchSupport.h"

#include <sys/resource.h>

namespace {

// Both paths check their result against this size, 67,108,864 bytes, so a download cut short
// counts as a failure and not as a fast run.
constexpr qint64 kSize = 64 * 1024 * 1024;

// The benchmark functions receive only a State, so their inputs live here. main sets the server
// and the folder, prepare() sets the key, and all three must be in place before a download starts.
testsupport::LoopbackHttpsServer* g_server = nullptr;
QString g_folder;
QByteArray g_publicKey;

// Linux gives this in kilobytes, and it is the peak so far, which never falls. A difference of two
// readings therefore shows only growth past the earlier peak.
long maxRssKb() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss;
}

bool bareDownloadAndHash() {
    QNetworkAccessManager network;
    QNetworkRequest request(QUrl(g_server->url(QStringLiteral("/files/UPDM.exe"))));
    QSslConfiguration ssl = QSslConfiguration::defaultConfiguration();
    // The loopback certificate is added to this request's own configuration, leaving the process
    // default as it was.
    ssl.addCaCertificates(QSslCertificate::fromPath(testsupport::LoopbackHttpsServer::certificateFile()));
    request.setSslConfiguration(ssl);
    QFile out(g_folder + QStringLiteral("/bare.exe"));
    if (!out.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return false;
    QNetworkReply* reply = network.get(request);
    QObject::connect(reply, &QNetworkReply::readyRead, [&] { out.write(reply->readAll()); });
    QEventLoop loop;
    QObject::connect(reply, &QNetworkReply::finished, &loop, &QEventLoop::quit);
    loop.exec();
    // Takes whatever is still buffered once the reply has finished. The close that follows flushes
    // the file before it is reopened by name for hashing.
    out.write(reply->readAll());
    out.close();
    const bool ok = reply->error() == QNetworkReply::NoError;
    delete reply;
    QFile in(out.fileName());
    QCryptographicHash hash(QCryptographicHash::Sha512);
    return ok && in.open(QIODevice::ReadOnly) && hash.addData(&in) && in.size() == kSize;
}

bool moduleDownloadAndVerify() {
    platform::NetworkBackend* backend = platform::networkBackend();
    const QString file = g_folder + QStringLiteral("/module.exe");
    bool ok = false;
    QEventLoop loop;
    // The callback writes to locals of this function by reference, which holds because the
    // function stays in loop.exec() until the callback quits it.
    auto job = backend->download({g_server->url(QStringLiteral("/files/UPDM.exe")), file, 2 * kSize, 30000}, {},
                                 [&](const platform::DownloadResult& result) {
                                     ok = result.ok && result.bytes == kSize;
                                     loop.quit();
                                 });
    loop.exec();
    QString error;
    // The signature is read from the local file prepare() wrote, so only the installer itself
    // crosses the network.
    return ok && backend->verifySignature(file, g_folder + QStringLiteral("/UPDM.exe.sig"), g_publicKey, error);
}

void BareDownloadAndSha512(benchmark::State& state) {
    for (auto _ : state)
        if (!bareDownloadAndHash())
            state.SkipWithError("the bare download failed");
}
// A fixed count keeps the library from choosing how often to repeat a 64 MB transfer.
BENCHMARK(BareDownloadAndSha512)->Unit(benchmark::kMillisecond)->Iterations(3);

void ModuleDownloadAndSignature(benchmark::State& state) {
    for (auto _ : state)
        if (!moduleDownloadAndVerify())
            state.SkipWithError("the module's download or signature check failed");
}
BENCHMARK(ModuleDownloadAndSignature)->Unit(benchmark::kMillisecond)->Iterations(3);

// The installer must be closed before it is signed, so that the signature covers all its bytes.
// The module must also trust the loopback certificate before its first download.
bool prepare() {
    QFile installer(g_folder + QStringLiteral("/UPDM.exe"));
    if (!installer.open(QIODevice::WriteOnly))
        return false;
    QByteArray block(1024 * 1024, Qt::Uninitialized);
    for (qint64 offset = 0; offset < kSize; offset += block.size()) {
        // Fills the whole uninitialized block with bits 24 to 31 of a product. Position 1 gives
        // 0x9E3779B1, hence byte 0x9E; position 2 gives 0x13C6EF362, hence 0x3C. Adding the offset
        // carries the pattern on across blocks.
        for (qsizetype i = 0; i < block.size(); ++i)
            block[i] = char((offset + i) * 2654435761u >> 24);
        installer.write(block);
    }
    installer.close();
    const testsupport::SigningKeyPair keys = testsupport::signingKeyPair(QByteArray(32, '\x2a'));
    g_publicKey = keys.publicKey;
    QString error;
    platform::NetworkBackend* backend = platform::networkBackend();
    return testsupport::signFile(installer.fileName(), keys.secretKey, installer.fileName() + QStringLiteral(".sig")) &&
           backend && backend->trustCertificatesForTesting(testsupport::LoopbackHttpsServer::certificateFile(), error);
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    QTemporaryDir folder;
    g_folder = folder.path();
    testsupport::LoopbackHttpsServer server;
    g_server = &server;
    if (!folder.isValid() || !server.listen() || !prepare()) {
        std::fprintf(stderr, "bench_update: the server, the installer or the network module is missing\n");
        return 1;
    }
    server.serveFile(QStringLiteral("/files/UPDM.exe"), g_folder + QStringLiteral("/UPDM.exe"));

    // Memory first, before the bare downloads have grown the process.
    const long before = maxRssKb();
    if (!moduleDownloadAndVerify())
        return 1;
    const long grownMb = (maxRssKb() - before) / 1024;

    bench::runBenchmarks(argc, argv);

    // The printed ratio rests on these five runs of each path, separate from the registered
    // benchmarks above. With 200 ms bare and 250 ms for the module it would be 1.25.
    const double bare = bench::medianMs([] { bareDownloadAndHash(); }, 5);
    const double module = bench::medianMs([] { moduleDownloadAndVerify(); }, 5);
    std::printf("bare download + SHA-512 %.0f ms, module download + signature %.0f ms, ratio %.2f (target <= 1.3)\n",
                bare, module, bare > 0 ? module / bare : 0.0);
    std::printf("memory grown by the module's download of 64 MB: %ld MB\n", grownMb);
    return 0;
}
