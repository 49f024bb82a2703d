/*
 * Reads the binary log of a run into records and puts a record into words for messages. The log is
 * a plain sequence of entries, each a fixed header followed by a path, a second path and data,
 * whose lengths the header gives. readLog() walks it with one offset and checks each length before
 * using it, as a wrong one would misplace everything after it.
 */
#include "disk/OperationLog.h"

#include <QFile>

#include <cstring>

namespace powercut {

namespace {

const char* nameOf(Operation operation) {
    switch (operation) {
    case Operation::Open:
        return "open";
    case Operation::Write:
        return "write";
    case Operation::Truncate:
        return "truncate";
    case Operation::Sync:
        return "fsync";
    case Operation::SyncAll:
        return "syncfs";
    case Operation::Rename:
        return "rename";
    case Operation::Link:
        return "link";
    case Operation::Unlink:
        return "unlink";
    case Operation::MakeFolder:
        return "mkdir";
    case Operation::RemoveFolder:
        return "rmdir";
    case Operation::Close:
        return "close";
    case Operation::Mark:
        return "mark";
    case Operation::Duplicate:
        return "dup";
    case Operation::Touch:
        return "futimens";
    case Operation::Unsupported:
        return "unsupported";
    }
    return "?";
}

} // namespace

// Records are added to those already in the list, and the ones read before a failure stay there.
// An empty log is valid.
bool readLog(const QString& fileName, std::vector<Record>* records, QString* error) {
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly)) {
        *error = QStringLiteral("log \"%1\": %2").arg(fileName, file.errorString());
        return false;
    }
    const QByteArray bytes = file.readAll();
    qsizetype at = 0;
    while (at < bytes.size()) {
        RecordHeader header{};
        if (bytes.size() - at < qsizetype(sizeof header)) {
            *error = QStringLiteral("log cut short at byte %1").arg(at);
            return false;
        }
        // Copied out because an entry may start at any byte, aligned for the struct or not.
        std::memcpy(&header, bytes.constData() + at, sizeof header);
        at += sizeof header;
        const quint64 body = quint64(header.pathLength) + header.otherLength + header.dataLength;
        // The lengths are checked first, since mid() would quietly return less than asked. The
        // range test needs Open to stay the first operation and Touch the last.
        if (quint64(bytes.size() - at) < body || header.operation < Operation::Open ||
            header.operation > Operation::Touch) {
            *error = QStringLiteral("record at byte %1 not readable").arg(at);
            return false;
        }
        Record record;
        record.operation = header.operation;
        record.fd = header.fd;
        record.flags = header.flags;
        record.offset = header.offset;
        record.time = header.time;
        record.path = QFile::decodeName(bytes.mid(at, header.pathLength));
        at += header.pathLength;
        record.other = QFile::decodeName(bytes.mid(at, header.otherLength));
        at += header.otherLength;
        record.data = bytes.mid(at, qsizetype(header.dataLength));
        at += qsizetype(header.dataLength);
        records->push_back(std::move(record));
    }
    return true;
}

// Leaves out what a record does not have, such as a negative descriptor or an empty path. A write
// may read "write fd 5 64 bytes at 128".
QString describe(const Record& record) {
    QString text = QString::fromLatin1(nameOf(record.operation));
    if (record.fd >= 0)
        text += QStringLiteral(" fd %1").arg(record.fd);
    if (!record.path.isEmpty())
        text += QLatin1Char(' ') + record.path;
    if (!record.other.isEmpty())
        text += QStringLiteral(" -> ") + record.other;
    if (record.operation == Operation::Write)
        text += QStringLiteral(" %1 bytes at %2").arg(record.data.size()).arg(record.offset);
    if (record.operation == Operation::Mark || record.operation == Operation::Unsupported)
        text += QLatin1Char(' ') + QString::fromUtf8(record.data);
    return text;
}

} // namespace powercut
