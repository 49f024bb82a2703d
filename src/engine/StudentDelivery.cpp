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

namespace {

// A student file as it is now, from what the station knows of it while its stamp matches.
Loaded obtain(KnownFiles::Known* known, std::unique_ptr<ClientDataSet>& dataSet, const QString& fileName,
              platform::FileStamp* stamp, QString* error) {
    *stamp = platform::FileStamp::of(fileName);
    if (known && known->records && known->stamp.matches(*stamp)) {
        dataSet = std::move(known->records);
        return Loaded::Yes;
    }
    dataSet = std::make_unique<ClientDataSet>();
    return load(*dataSet, fileName, error);
}

// What the station knows once the file holds `dataSet`: written (a new stamp) or left as read.
void remember(KnownFiles::Known* known, std::unique_ptr<ClientDataSet>& dataSet, const QString& fileName, bool written,
              const platform::FileStamp& read) {
    if (!known)
        return;
    known->stamp = written ? platform::FileStamp::of(fileName) : read;
    known->records = std::move(dataSet);
}

} // namespace

Delivery deliverPendingWork(const PendingWork& work, ClientDataSet* sessionArchive, KnownFiles* known) {
    if (work.isEmpty())
        return Delivery{true, false, {}, {}};
    // Whatever fails below, the files may no longer be what was known of them.
    KnownFiles kept;
    if (known)
        std::swap(kept, *known);
    StudentFilesLock lock(work.archive);
    if (!lock.acquire())
        return failed(work, lock.errorString());

    QString error;
    std::unique_ptr<ClientDataSet> archive;
    platform::FileStamp archiveStamp;
    bool fromSession = false;
    switch (obtain(known ? &kept.archive : nullptr, archive, work.archive, &archiveStamp, &error)) {
    case Loaded::Yes:
        break;
    case Loaded::Missing:
    case Loaded::Unreadable:
        if (!sessionArchive || !sessionArchive->Active())
            return failed(work,
                          error.isEmpty() ? QStringLiteral("l'archivio \"%1\" non esiste").arg(work.archive) : error);
        archive = std::make_unique<ClientDataSet>();
        if (!copyOf(*sessionArchive, *archive, work.archive, &error))
            return failed(work, error);
        fromSession = true;
        break;
    case Loaded::Failed:
        return failed(work, error);
    }
    archive->SetLogChanges(false);

    std::unique_ptr<ClientDataSet> history;
    platform::FileStamp historyStamp;
    if (!work.sheets.isEmpty()) {
        switch (obtain(known ? &kept.history : nullptr, history, work.history, &historyStamp, &error)) {
        case Loaded::Yes:
            break;
        case Loaded::Missing:
            // The history of a student who never ended a sheet, or emptied by a reset.
            history->SetFileName(work.history);
            DefineStoricoSchedeFields(*history);
            if (!history->CreateDataSet())
                return failed(work, history->ErrorString());
            break;
        case Loaded::Unreadable:
        case Loaded::Failed:
            return failed(work, error);
        }
        history->SetLogChanges(false);
    }

    Delivery delivery;
    delivery.report = applyPendingWork(work, *archive, history.get());
    const bool archiveToWrite = delivery.report.archiveChanged() || fromSession;
    // The archive first: its counter is then never behind the history's numbers.
    if (archiveToWrite && !SaveStudentDataSet(*archive, work.archive, &error))
        return failed(work, error);
    remember(known ? &known->archive : nullptr, archive, work.archive, archiveToWrite, archiveStamp);
    const bool historyToWrite = delivery.report.sheetsAdded > 0;
    if (historyToWrite && !SaveStudentDataSet(*history, work.history, &error))
        return failed(work, error);
    if (history)
        remember(known ? &known->history : nullptr, history, work.history, historyToWrite, historyStamp);
    else if (known)
        known->history = std::move(kept.history);
    delivery.delivered = true;
    return delivery;
}
