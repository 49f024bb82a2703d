#pragma once

#include "shim/OperationRecord.h"

#include <QByteArray>
#include <QString>

#include <vector>

namespace powercut {

// One call the recording library saw, read back.
struct Record {
    Operation operation;
    int fd = -1;
    int flags = 0;
    qint64 offset = 0;
    qint64 time = 0;
    QString path;
    QString other;
    QByteArray data;
};

// The records of a log in order; false with the reason when the log is cut short or holds a
// record no run writes.
bool readLog(const QString& fileName, std::vector<Record>* records, QString* error);

// For a failing check: the record in one line ("rename Allievi/a.tmp -> Allievi/a").
QString describe(const Record& record);

} // namespace powercut
