/*
 * Serves pages and downloads from in-memory maps and checks signatures by computing them again. A
 * download waits in a queue, its state shared with the job handed to the caller. release() then
 * goes through the queue and either writes the file and reports the result or, when the job was
 * cancelled or destroyed meanwhile, only counts it. `files` is consulted at that point, not at the
 * request, so a test may still change it in between.
 */
#pragma once

#include "platform/NetworkBackend.h"

#include <QCryptographicHash>
#include <QFile>
#include <QHash>
#include <QObject>
#include <QSaveFile>
#include <QStringList>
#include <QTimer>

#include <memory>
#include <vector>

// A network module without a network: pages and files by address (a missing one answers 404),
// downloads that end on the next turn of the event loop or, with `hold`, only when released, and
// a signature that stands for the real one: the hex SHA-256 of key + content, 64 bytes.
class FakeNetworkBackend final : public platform::NetworkBackend {
public:
    QHash<QString, QByteArray> pages;
    QHash<QString, QByteArray> files;
    bool hold = false;
    QStringList requests; // "page <url>", "download <url>"
    QStringList trusted;  // PEM files

    static QByteArray sign(const QByteArray& content, const QByteArray& key) {
        return QCryptographicHash::hash(key + content, QCryptographicHash::Sha256).toHex();
    }

    bool fetchPage(const QString& url, int, qint64 largest, QByteArray& body, QString& error) override {
        requests << QStringLiteral("page ") + url;
        body.clear();
        if (!pages.contains(url)) {
            error = QStringLiteral("HTTP 404");
            return false;
        }
        // The body is filled even when the page is too long: with `largest` 10 and a page of 12
        // bytes the caller gets the first 10 bytes and false.
        body = pages.value(url).left(largest);
        if (pages.value(url).size() > largest) {
            error = QStringLiteral("pagina troppo lunga");
            return false;
        }
        return true;
    }

    std::unique_ptr<platform::DownloadJob>
    download(const platform::DownloadRequest& request, std::function<void(qint64, qint64)> progress,
             std::function<void(const platform::DownloadResult&)> finished) override {
        requests << QStringLiteral("download ") + request.url;
        auto state = std::make_shared<State>();
        m_pending.push_back({request, std::move(progress), std::move(finished), state});
        // Each download schedules a release of the whole queue, so of two begun in the same turn
        // the first timer ends both and the second finds nothing left.
        if (!hold)
            QTimer::singleShot(0, &m_context, [this] { release(); });
        // The caller has to keep this job: its destructor cancels a download that has not ended
        // yet.
        return std::make_unique<Job>(state);
    }

    // Ends every download begun so far that was not stopped.
    void release() {
        // The queue is moved out first so that a `finished` callback can begin another download
        // without disturbing the loop; that one waits for a later release.
        auto pending = std::move(m_pending);
        m_pending.clear();
        for (Pending& p : pending)
            complete(p);
    }

    // Downloads stopped before their end.
    int stopped() const { return m_stopped; }

    bool verifySignature(const QString& file, const QString& sigFile, const QByteArray& publicKey,
                         QString& error) override {
        QFile f(file);
        QFile s(sigFile);
        if (!f.open(QIODevice::ReadOnly) || !s.open(QIODevice::ReadOnly)) {
            error = QStringLiteral("file non leggibile");
            return false;
        }
        const QByteArray signature = s.readAll();
        if (signature.size() != 64) {
            error = QStringLiteral("la firma non è di 64 byte");
            return false;
        }
        if (signature != sign(f.readAll(), publicKey)) {
            error = QStringLiteral("firma non valida");
            return false;
        }
        return true;
    }

    bool trustCertificatesForTesting(const QString& pemFile, QString&) override {
        trusted << pemFile;
        return true;
    }

private:
    struct State {
        bool alive = true;
        bool done = false;
    };
    class Job final : public platform::DownloadJob {
    public:
        explicit Job(std::shared_ptr<State> state) : m_state(std::move(state)) {}
        ~Job() override { cancel(); }
        void cancel() override {
            // After completion this changes nothing, so dropping the job of a finished download
            // does not count as a stop.
            if (!m_state->done)
                m_state->alive = false;
        }

    private:
        std::shared_ptr<State> m_state;
    };
    struct Pending {
        platform::DownloadRequest request;
        std::function<void(qint64, qint64)> progress;
        std::function<void(const platform::DownloadResult&)> finished;
        std::shared_ptr<State> state;
    };

    void complete(Pending& p) {
        // A stopped download gets neither callback, and it is counted here, when the queue is
        // released, not at the moment of cancel().
        if (!p.state->alive) {
            ++m_stopped;
            return;
        }
        p.state->done = true;
        platform::DownloadResult result;
        if (!files.contains(p.request.url)) {
            result.error = QStringLiteral("HTTP 404");
        } else if (files.value(p.request.url).size() > p.request.largest) {
            result.error = QStringLiteral("file troppo grande");
        } else {
            const QByteArray body = files.value(p.request.url);
            QSaveFile out(p.request.file);
            // QSaveFile puts the target in place only at commit(), so a failed write leaves a file
            // already there untouched.
            result.ok = out.open(QIODevice::WriteOnly) && out.write(body) == body.size() && out.commit();
            result.bytes = result.ok ? body.size() : 0;
            if (!result.ok)
                result.error = out.errorString();
            else if (p.progress)
                p.progress(body.size(), body.size());
        }
        // Called for failures as well, and after any progress report. Unlike `progress`, it is not
        // tested for being empty, so a download needs a callable one.
        p.finished(result);
    }

    std::vector<Pending> m_pending;
    int m_stopped = 0;
    QObject m_context; // no late release once the fake is gone
};
