/*
 * Replays recorded file calls on a disk held in memory and builds the tree a power cut could leave
 * after them. Folders and files are inodes in one vector, and folder names and descriptors refer
 * to them by index. Changes to names and bytes show at once and wait in the inode's pending list,
 * until a sync copies the visible state to the durable one and clears the list. Records must be
 * applied in the order they were made, since paths and descriptors are looked up in the current
 * state. crashState changes nothing, so many states can be built between two records.
 */
#include "disk/CrashDisk.h"

#include <QDir>
#include <QFile>
#include <QRandomGenerator>
#include <QSet>

#include <fcntl.h>
#include <linux/fs.h>

namespace powercut {

namespace {

void applyTo(QByteArray* bytes, qint64 offset, const QByteArray& written, qsizetype length) {
    // A write past the end leaves a gap of zeros: 2 bytes at offset 5 of a 3-byte file make it 7
    // bytes long, with bytes 3 and 4 zero.
    if (bytes->size() < offset + length)
        bytes->resize(offset + length, '\0');
    std::copy(written.begin(), written.begin() + length, bytes->begin() + offset);
}

} // namespace

CrashDisk::CrashDisk(const FileTree& tree) {
    // The root must be made first: find() and folderFor() start every path at index 0.
    newInode(true);
    for (const QString& folder : tree.folders)
        folderFor(folder);
    for (auto it = tree.files.cbegin(); it != tree.files.cend(); ++it) {
        // "a/b/c" goes into folder "a/b" under the name "c". Without a slash the index is -1, so
        // the file goes into the root under its whole key.
        const int slash = int(it.key().lastIndexOf(QLatin1Char('/')));
        const int file = newInode(false);
        m_inodes[std::size_t(file)].bytes = it.value();
        m_inodes[std::size_t(file)].time = tree.times.value(it.key());
        m_inodes[std::size_t(folderFor(slash < 0 ? QString() : it.key().left(slash)))].names[it.key().mid(slash + 1)] =
            file;
    }
    // The starting tree counts as synced, so no loss can take anything from it before the first
    // record.
    for (std::size_t i = 0; i < m_inodes.size(); ++i)
        makeDurable(int(i));
}

int CrashDisk::newInode(bool folder) {
    Inode inode;
    inode.folder = folder;
    m_inodes.push_back(std::move(inode));
    return int(m_inodes.size()) - 1;
}

// Makes the missing folders on the way without queueing changes, which is right only while the
// constructor runs, as it makes every inode durable afterwards.
int CrashDisk::folderFor(const QString& path) {
    int inode = 0;
    for (const QString& part : path.split(QLatin1Char('/'), Qt::SkipEmptyParts)) {
        const auto it = m_inodes[std::size_t(inode)].names.find(part);
        if (it != m_inodes[std::size_t(inode)].names.end()) {
            inode = it->second;
            continue;
        }
        // newInode() may move the vector's storage, so the parent is looked up again by index and
        // no reference or iterator is held across the call.
        const int child = newInode(true);
        m_inodes[std::size_t(inode)].names[part] = child;
        inode = child;
    }
    return inode;
}

// An empty path gives 0, the root. A path that goes on below a file gives -1.
int CrashDisk::find(const QString& path) const {
    int inode = 0;
    for (const QString& part : path.split(QLatin1Char('/'), Qt::SkipEmptyParts)) {
        const Inode& folder = m_inodes[std::size_t(inode)];
        const auto it = folder.names.find(part);
        if (!folder.folder || it == folder.names.end())
            return -1;
        inode = it->second;
    }
    return inode;
}

// The last name need not exist, which lets callers create it. False when the parent is missing or
// is a file, or when the path ends in "/" and so has no last name.
bool CrashDisk::parentOf(const QString& path, int* parent, QString* name) {
    const int slash = int(path.lastIndexOf(QLatin1Char('/')));
    *name = path.mid(slash + 1);
    *parent = slash < 0 ? 0 : find(path.left(slash));
    return *parent >= 0 && m_inodes[std::size_t(*parent)].folder && !name->isEmpty();
}

// Changes the visible names at once and queues the same change for the folder's next sync. Nothing
// is queued in the inode named, so syncing a file does not make its name durable.
void CrashDisk::setName(int folder, const QString& name, int inode) {
    Inode& f = m_inodes[std::size_t(folder)];
    if (inode < 0)
        f.names.erase(name);
    else
        f.names[name] = inode;
    Change change;
    change.name = name;
    change.inode = inode;
    // Changes made by one record share this number, by which crashState() keeps or drops them
    // together.
    change.call = m_calls;
    f.pending.push_back(change);
}

void CrashDisk::write(int inode, const Change& change, qint64 time) {
    Inode& file = m_inodes[std::size_t(inode)];
    file.time = time;
    // For a truncation, the offset is the new length; a longer one fills the file with zeros.
    if (change.truncation)
        file.bytes.resize(change.offset, '\0');
    else
        applyTo(&file.bytes, change.offset, change.bytes, change.bytes.size());
    file.pending.push_back(change);
}

// Copies the whole visible state, so the queued changes are already in it and must go: left in the
// list, they would be applied a second time by Loss::Some.
void CrashDisk::makeDurable(int inode) {
    Inode& i = m_inodes[std::size_t(inode)];
    i.durableBytes = i.bytes;
    i.durableTime = i.time;
    i.durableNames = i.names;
    i.pending.clear();
}

bool CrashDisk::fail(const Record& record, const QString& why) {
    m_error = describe(record) + QStringLiteral(": ") + why;
    return false;
}

bool CrashDisk::apply(const Record& record) {
    // Counted before the switch, so that the changes queued below carry this record's number.
    ++m_calls;
    int parent = -1;
    QString name;
    switch (record.operation) {
    case Operation::Open: {
        int inode = find(record.path);
        if (inode < 0) {
            if (!(record.flags & O_CREAT) || !parentOf(record.path, &parent, &name))
                return fail(record, QStringLiteral("no such file"));
            inode = newInode(false);
            // The durable time is set too, so that a file whose name survives without its data
            // comes back empty but with its creation time, not with 0.
            m_inodes[std::size_t(inode)].time = m_inodes[std::size_t(inode)].durableTime = record.time;
            setName(parent, name, inode);
        } else if ((record.flags & O_TRUNC) && !m_inodes[std::size_t(inode)].folder) {
            // The default offset 0 makes this a truncation to no bytes. It is queued like a write,
            // so the old content can still come back after a cut.
            Change truncation;
            truncation.truncation = true;
            write(inode, truncation, record.time);
        }
        m_descriptors[record.fd] = inode;
        return true;
    }
    case Operation::Duplicate:
        // The record holds the old descriptor in its offset and the new one in fd. Both then lead
        // to the same inode.
        if (!m_descriptors.count(int(record.offset)))
            return fail(record, QStringLiteral("unknown descriptor"));
        m_descriptors[record.fd] = m_descriptors[int(record.offset)];
        return true;
    case Operation::Close:
        // Closing syncs nothing: the inode's pending changes stay.
        m_descriptors.erase(record.fd);
        return true;
    case Operation::Touch: {
        const auto it = m_descriptors.find(record.fd);
        if (it == m_descriptors.end())
            return fail(record, QStringLiteral("unknown descriptor"));
        // The time is not queued. Apart from Loss::Nothing, it shows after a sync, or when
        // Loss::Some keeps the whole of a pending list that is not empty.
        m_inodes[std::size_t(it->second)].time = record.time;
        return true;
    }
    case Operation::Write:
    case Operation::Truncate: {
        const auto it = m_descriptors.find(record.fd);
        // A folder may be opened, as its names are made durable by a sync through its descriptor,
        // but it takes no bytes.
        if (it == m_descriptors.end() || m_inodes[std::size_t(it->second)].folder)
            return fail(record, QStringLiteral("not an open file"));
        Change change;
        change.truncation = record.operation == Operation::Truncate;
        change.offset = record.offset;
        change.bytes = record.data;
        write(it->second, change, record.time);
        return true;
    }
    case Operation::Sync: {
        const auto it = m_descriptors.find(record.fd);
        if (it == m_descriptors.end())
            return fail(record, QStringLiteral("unknown descriptor"));
        makeDurable(it->second);
        return true;
    }
    case Operation::SyncAll:
        for (std::size_t i = 0; i < m_inodes.size(); ++i)
            makeDurable(int(i));
        return true;
    case Operation::Rename:
    case Operation::Link: {
        const int inode = find(record.path);
        int toParent = -1;
        QString toName;
        // Both ends are looked up before any name changes, so a refused record leaves the disk as
        // it was.
        if (inode < 0 || !parentOf(record.path, &parent, &name) || !parentOf(record.other, &toParent, &toName))
            return fail(record, QStringLiteral("no such name"));
        // With a as inode 1 and b as inode 2, the exchange sets a to 2 here and b to 1 below.
        // Between two folders each change waits in its own folder's list, so a cut may keep one
        // without the other.
        if (record.operation == Operation::Rename && (record.flags & RENAME_EXCHANGE)) {
            const int other = find(record.other);
            if (other < 0)
                return fail(record, QStringLiteral("nothing to exchange with"));
            setName(parent, name, other);
        } else if (record.operation == Operation::Rename) {
            setName(parent, name, -1);
        }
        setName(toParent, toName, inode);
        return true;
    }
    case Operation::Unlink:
    case Operation::RemoveFolder:
        if (find(record.path) < 0 || !parentOf(record.path, &parent, &name))
            return fail(record, QStringLiteral("no such name"));
        // The inode itself stays in the vector: open descriptors, other links and the folder's
        // durable names may still lead to it.
        setName(parent, name, -1);
        return true;
    case Operation::MakeFolder:
        if (!parentOf(record.path, &parent, &name))
            return fail(record, QStringLiteral("no parent folder"));
        setName(parent, name, newInode(true));
        return true;
    case Operation::Mark:
        return true;
    case Operation::Unsupported:
        return fail(record, QStringLiteral("a call the replayer cannot rebuild"));
    }
    return fail(record, QStringLiteral("unknown record"));
}

// Walks the tree from the root and picks what survives for each inode met. The random numbers are
// drawn in a fixed order, so the same seed on the same disk gives the same tree.
FileTree CrashDisk::crashState(Loss loss, quint32 seed) const {
    QRandomGenerator random(seed);
    // Each inode's state chosen once, so that two names of one file agree.
    QMap<int, std::pair<QByteArray, qint64>> chosen;
    auto fileOf = [&](int inode) {
        if (chosen.contains(inode))
            return chosen.value(inode);
        const Inode& file = m_inodes[std::size_t(inode)];
        QByteArray bytes = file.durableBytes;
        qint64 time = file.durableTime;
        if (loss == Loss::Nothing) {
            bytes = file.bytes;
            time = file.time;
        } else if (loss == Loss::Some && !file.pending.empty()) {
            // The changes in order up to one, which may be cut anywhere.
            const int kept = random.bounded(int(file.pending.size()) + 1);
            // The last time is kept only with all the changes; a shorter run keeps the durable
            // time.
            if (kept == int(file.pending.size()))
                time = file.time;
            for (int i = 0; i < kept; ++i) {
                const Change& c = file.pending[std::size_t(i)];
                // Only the last kept write may be cut: one of 10 bytes leaves 0 to 10 of them,
                // while those before it are whole.
                const bool last = i == kept - 1;
                if (c.truncation)
                    bytes.resize(c.offset, '\0');
                else
                    applyTo(&bytes, c.offset, c.bytes, last ? random.bounded(int(c.bytes.size()) + 1) : c.bytes.size());
            }
        }
        chosen.insert(inode, {bytes, time});
        return std::pair{bytes, time};
    };
    auto namesOf = [&](int inode) {
        const Inode& folder = m_inodes[std::size_t(inode)];
        if (loss == Loss::Nothing || loss == Loss::DataOnly)
            return folder.names;
        std::map<QString, int> names = folder.durableNames;
        if (loss != Loss::Some || folder.pending.empty())
            return names;
        // The changes of the first calls, a call's changes all or none.
        QList<int> calls;
        // The list is in call order, so comparing with the last number is enough to list each call
        // once.
        for (const Change& c : folder.pending)
            if (calls.isEmpty() || calls.last() != c.call)
                calls << c.call;
        const int kept = random.bounded(int(calls.size()) + 1);
        // A rename as call 7 queues two changes and an unlink as call 9 one, so calls is {7, 9}.
        // With kept 1 the loop stops at call 9, both changes of the rename made. Testing kept for
        // 0 first avoids reading calls[-1].
        for (const Change& c : folder.pending) {
            if (kept == 0 || c.call > calls[kept - 1])
                break;
            if (c.inode < 0)
                names.erase(c.name);
            else
                names[c.name] = c.inode;
        }
        return names;
    };

    FileTree tree;
    QSet<int> visited{0};
    std::vector<std::pair<int, QString>> folders{{0, QString()}};
    while (!folders.empty()) {
        // Copied, not referenced, because pop_back() destroys the element.
        const auto [inode, path] = folders.back();
        folders.pop_back();
        for (const auto& [name, child] : namesOf(inode)) {
            const QString childPath = path.isEmpty() ? name : path + QLatin1Char('/') + name;
            if (!m_inodes[std::size_t(child)].folder) {
                const auto [bytes, time] = fileOf(child);
                tree.files.insert(childPath, bytes);
                tree.times.insert(childPath, time);
            } else if (!visited.contains(child)) {
                // A folder moved, its old name kept by the cut and its new one too: one of them.
                visited.insert(child);
                tree.folders << childPath;
                folders.emplace_back(child, childPath);
            }
        }
    }
    // Folders are found in stack order, and FileTree compares them as lists, so they are sorted as
    // in readTree().
    tree.folders.sort();
    return tree;
}

} // namespace powercut
