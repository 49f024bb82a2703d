#include "engine/StudentDelivery.h"

#include "dataset/ClientDataSet.h"
#include "dataset/PacketFile.h"
#include "engine/ArchiveLayout.h"
#include "engine/StudentFileSave.h"
#include "platform/NetworkFolder.h"
#include "students/StudentFilesLock.h"

#include <QBuffer>
#include <QFileInfo>

namespace {

enum class Loaded { Yes, Missing, Unreadable, Failed };

// A student file as it is now. Missing and unreadable (not an archive) are told apart from a
// file that could not be read, which may be the server gone.
Loaded load(ClientDataSet& dataSet, const QString& fileName, QString* error) {
    if (!QFileInfo::exists(fileName) && !platform::networkFolderUnreachable(fileName))
        return Loaded::Missing;
    std::optional<QByteArray> bytes = datapacket::readFile(fileName, error);
    if (!bytes)
        return Loaded::Failed;
    QBuffer buffer(&*bytes);
    buffer.open(QIODevice::ReadOnly);
    if (!dataSet.LoadFromStream(buffer, fileName)) {
        *error = dataSet.ErrorString();
        return Loaded::Unreadable;
    }
    dataSet.SetFileName(fileName);
    return Loaded::Yes;
}

bool copyOf(ClientDataSet& from, ClientDataSet& to, const QString& fileName, QString* error) {
    QBuffer buffer;
    buffer.open(QIODevice::ReadWrite);
    if (!from.SaveToStream(buffer, ClientDataSet::PacketFormat::Binary)) {
        *error = from.ErrorString();
        return false;
    }
    buffer.seek(0);
    if (!to.LoadFromStream(buffer, fileName)) {
        *error = to.ErrorString();
        return false;
    }
    to.SetFileName(fileName);
    return true;
}

Delivery failed(const PendingWork& work, const QString& error) {
    Delivery delivery;
    delivery.error = error;
    delivery.unreachable = platform::networkFolderUnreachable(work.archive);
    return delivery;
}

} // namespace

Delivery deliverPendingWork(const PendingWork& work, ClientDataSet* sessionArchive) {
    if (work.isEmpty())
        return Delivery{true, false, {}, {}};
    StudentFilesLock lock(work.archive);
    if (!lock.acquire())
        return failed(work, lock.errorString());

    QString error;
    ClientDataSet archive;
    bool fromSession = false;
    switch (load(archive, work.archive, &error)) {
    case Loaded::Yes:
        break;
    case Loaded::Missing:
    case Loaded::Unreadable:
        if (!sessionArchive || !sessionArchive->Active())
            return failed(work,
                          error.isEmpty() ? QStringLiteral("l'archivio \"%1\" non esiste").arg(work.archive) : error);
        if (!copyOf(*sessionArchive, archive, work.archive, &error))
            return failed(work, error);
        fromSession = true;
        break;
    case Loaded::Failed:
        return failed(work, error);
    }
    archive.SetLogChanges(false);

    ClientDataSet history;
    if (!work.sheets.isEmpty()) {
        switch (load(history, work.history, &error)) {
        case Loaded::Yes:
            break;
        case Loaded::Missing:
            // The history of a student who never ended a sheet, or emptied by a reset.
            history.SetFileName(work.history);
            DefineStoricoSchedeFields(history);
            if (!history.CreateDataSet())
                return failed(work, history.ErrorString());
            break;
        case Loaded::Unreadable:
        case Loaded::Failed:
            return failed(work, error);
        }
        history.SetLogChanges(false);
    }

    Delivery delivery;
    delivery.report = applyPendingWork(work, archive, work.sheets.isEmpty() ? nullptr : &history);
    const bool archiveToWrite = delivery.report.archiveChanged() || fromSession;
    // The archive first: its counter is then never behind the history's numbers.
    if (archiveToWrite && !SaveStudentDataSet(archive, work.archive, &error))
        return failed(work, error);
    if (delivery.report.sheetsAdded > 0 && !SaveStudentDataSet(history, work.history, &error))
        return failed(work, error);
    delivery.delivered = true;
    return delivery;
}
