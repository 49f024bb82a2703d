#pragma once

#include "backup/VtbEntry.h"

#include <QList>
#include <QString>

class QIODevice;

// Reads a backup container and checks all of it before anyone uses it: every header complete,
// every size within the limit and within the file, the sum of the sizes and the number of entries
// within theirs (vtb::kMaxTotalSize, vtb::kMaxEntries: all headers are read before any stream),
// every stream inflating to exactly its declared size and ending exactly where its compressed
// size says. Any bytes are safe: nothing is allocated from a declared size and streams are
// inflated in small blocks.
class VtbReader {
public:
    // A regular file only: a FIFO or a device is refused at once.
    bool check(const QString& fileName);
    bool check(QIODevice& container);
    // The headers alone, with the same checks of names, sizes and places, the streams left unread:
    // for a reader that inflates every stream anyway (extract() checks each one as fully).
    bool list(const QString& fileName);
    bool list(QIODevice& container);

    // The entries read so far: all of them after a successful check, those before the damage
    // otherwise.
    const QList<VtbEntry>& entries() const { return m_entries; }
    QString errorString() const { return m_error; }

    // Damaged: the stream does not inflate to exactly its declared size within its compressed
    // size, or fails its check value; NotWritten: out took fewer bytes than given.
    enum class Outcome { Extracted, Damaged, NotWritten };
    // Inflates one entry of the container into out; the reason in error when it fails.
    static Outcome extract(QIODevice& container, const VtbEntry& entry, QIODevice& out, QString* error);

private:
    bool readHeaders(QIODevice& container);
    bool fail(const QString& message);

    QList<VtbEntry> m_entries;
    QString m_error;
};
