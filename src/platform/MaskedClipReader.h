#pragma once

#include "platform/PlayableClip.h"

#include <QByteArray>
#include <QFile>
#include <QIODevice>
#include <QUrl>

namespace platform {

// Reads a clip for a player without touching the file: a masked clip (".RKV", ".RKA", ".RKS")
// is served with its standard first bytes in place of the mask, every other file as it is.
// Random access, read-only. A player that reads the file on its own thread is handed playable();
// a device reader gets playableUrl() with it, which carries the extension the format is known by.
class MaskedClipReader : public QIODevice {
    Q_OBJECT
public:
    explicit MaskedClipReader(const QString& fileName, QObject* parent = nullptr);
    ~MaskedClipReader() override;

    bool open(OpenMode mode) override; // ReadOnly only
    void close() override;
    bool isSequential() const override { return false; }
    qint64 size() const override;
    bool seek(qint64 pos) override;

    QString fileName() const { return m_fileName; }
    // A file URL of the clip under its playable name.
    QUrl playableUrl() const;
    // The clip for a player that reads the file on its own.
    PlayableClip playable() const { return {m_fileName, m_header}; }

protected:
    qint64 readData(char* data, qint64 maxSize) override;
    qint64 writeData(const char* data, qint64 maxSize) override;

private:
    QString m_fileName; // kept apart: a file opened from its descriptor forgets its name
    QFile m_file;
    QByteArray m_header; // served in place of the file's first bytes
};

} // namespace platform
