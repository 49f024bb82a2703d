/*
 * Turns folder values in Windows or Linux spelling into Linux paths, then finds the files they
 * mean on a disk where case counts. toLocal works on the text alone and puts drives and network
 * shares below root() or a registered drive folder; resolve compares the result with the disk.
 * FolderNames holds one open folder and answers by name, and the two lean on each other: resolve
 * searches a folder through FolderNames, whose constructor calls resolve when a folder does not
 * open. The root override and the drive table are statics shared by all callers.
 */
#include "platform/PathMap.h"

#include "platform/NativeName.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QStandardPaths>

#include <algorithm>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <unistd.h>
#include <utility>

namespace platform {

namespace {

QString& rootOverride() {
    static QString r;
    return r;
}

// Keys are upper-case letters and values end with "/": driveFolder appends to a value directly and
// driveOf compares it as a prefix.
QHash<QChar, QString>& driveFolders() {
    static QHash<QChar, QString> d;
    return d;
}

QString findIgnoringCase(const QString& dir, const QString& name) {
    return FolderNames(dir).spelling(name);
}

} // namespace

QString PathMap::root() {
    QString r = rootOverride();
    if (r.isEmpty())
        r = qEnvironmentVariable("VANTORIGO_ROOT");
    if (r.isEmpty())
        r = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) + QStringLiteral("/Vantorigo/drives");
    // cleanPath drops a trailing slash, so it is put back: callers append a drive letter or "net/"
    // without a separator.
    return withTrailingSlash(QDir::cleanPath(r));
}

void PathMap::setRoot(const QString& r) {
    rootOverride() = r;
}

void PathMap::setDriveFolder(QChar letter, const QString& folderPath) {
    const QChar key = letter.toUpper();
    if (folderPath.isEmpty())
        driveFolders().remove(key);
    else
        driveFolders().insert(key, withTrailingSlash(QDir::cleanPath(folderPath)));
}

QString PathMap::driveFolder(QChar letter) {
    const QChar key = letter.toUpper();
    const auto it = driveFolders().constFind(key);
    if (it != driveFolders().constEnd())
        return it.value();
    return root() + key + QLatin1Char('/');
}

// The slash added to the path lets a drive's folder itself match, while "/mnt/usb2" does not match
// a drive registered at "/mnt/usb/". Registered folders are tried before the root.
QChar PathMap::driveOf(const QString& localPath) {
    const QString p = withTrailingSlash(QDir::cleanPath(localPath));
    for (auto it = driveFolders().constBegin(); it != driveFolders().constEnd(); ++it)
        if (p.startsWith(it.value()))
            return it.key();
    const QString r = root();
    // Below the root only a one-letter folder is a drive: with root "/r/", "/r/C/x" has "C" at 3
    // and "/" at 4 and gives C, while "/r/net/h" has "e" at 4 and gives a null QChar.
    if (p.startsWith(r) && p.size() > r.size() + 1 && p.at(r.size() + 1) == QLatin1Char('/') &&
        p.at(r.size()).isLetter())
        return p.at(r.size()).toUpper();
    return {};
}

bool PathMap::isCleanAbsolute(QStringView path) {
    if (path.isEmpty() || path.front() != QLatin1Char('/') || path.back().isSpace())
        return false;
    qsizetype start = 1; // of the part being read
    // Runs one past the end so that the last part is checked too. An empty part is accepted only
    // there: "/a/" passes, "/a//b" does not.
    for (qsizetype i = 1; i <= path.size(); ++i) {
        if (i < path.size() && path[i] != QLatin1Char('/')) {
            if (path[i] == QLatin1Char('\\'))
                return false;
            continue;
        }
        const QStringView part = path.sliced(start, i - start);
        if ((part.isEmpty() && i < path.size()) || part == QLatin1String(".") || part == QLatin1String(".."))
            return false;
        start = i + 1;
    }
    return true;
}

// Adds no separator: the folder must already end with "/".
QString PathMap::joined(QStringView folder, QStringView name) {
    QString path(folder.size() + name.size(), Qt::Uninitialized);
    QChar* at = std::copy(folder.begin(), folder.end(), path.data());
    std::copy(name.begin(), name.end(), at);
    return path;
}

QString PathMap::toLocal(const QString& path) {
    // Nearly every folder value of a running installation is one already.
    if (isCleanAbsolute(path))
        return path;
    QString p = path.trimmed();
    if (p.isEmpty())
        return p;
    // Noted now because cleanPath below drops the trailing separator.
    const bool trailing = p.endsWith(QLatin1Char('\\')) || p.endsWith(QLatin1Char('/'));
    QString out;
    if (p.size() >= 2 && p.at(1) == QLatin1Char(':') && p.at(0).isLetter()) {
        QString rest = p.mid(2);
        rest.replace(QLatin1Char('\\'), QLatin1Char('/'));
        // Without its leading slashes the rest joins the drive folder, which ends with one:
        // "C:\Users\Public\" becomes driveFolder('C') + "Users/Public/".
        while (rest.startsWith(QLatin1Char('/')))
            rest.remove(0, 1);
        out = driveFolder(p.at(0)) + rest;
    } else if (p.startsWith(QLatin1String("\\\\")) || p.startsWith(QLatin1String("//"))) {
        // "//host/share" gets this far because isCleanAbsolute refuses the empty part between its
        // two slashes.
        QString rest = p.mid(2);
        rest.replace(QLatin1Char('\\'), QLatin1Char('/'));
        out = root() + QStringLiteral("net/") + rest;
    } else {
        out = p;
        out.replace(QLatin1Char('\\'), QLatin1Char('/'));
    }
    out = QDir::cleanPath(out);
    if (trailing)
        out = withTrailingSlash(out);
    return out;
}

QString PathMap::folder(const QString& path) {
    return withTrailingSlash(toLocal(path));
}

QString PathMap::withoutTrailingSlash(QString path) {
    // Stops at one character, so "/" stays "/".
    while (path.size() > 1 && path.endsWith(QLatin1Char('/')))
        path.chop(1);
    return path;
}

QString PathMap::withTrailingSlash(const QString& path) {
    if (path.isEmpty() || path.endsWith(QLatin1Char('/')))
        return path;
    return path + QLatin1Char('/');
}

// Tries the cheapest answer first: the path as given, then only its last name, then a walk from
// the first part. Nothing is created, and a path without a match comes back cleaned, in the
// spelling given.
QString PathMap::resolve(const QString& localPath) {
    if (localPath.isEmpty() || QFileInfo::exists(localPath))
        return localPath;
    const bool trailing = localPath.endsWith(QLatin1Char('/'));
    const QString cleaned = QDir::cleanPath(localPath);
    // Nearly always only the last name is missing or spelt otherwise: when the folder holding it
    // exists, every folder on the way does too, as spelt, and only that name is looked for.
    const qsizetype slash = cleaned.lastIndexOf(QLatin1Char('/'));
    // A name directly below "/" or without any slash fails this test and takes the walk below.
    if (slash > 0 && QFileInfo::exists(cleaned.left(slash))) {
        const QString folder = cleaned.left(slash);
        const QString name = cleaned.mid(slash + 1);
        QString found = name;
        // When cleaning changed nothing, the test at the top has already shown the path to be
        // missing. Otherwise the cleaned form may exist where the given one did not, as for a file
        // given with a trailing "/".
        if (!name.isEmpty() && (cleaned == localPath || !QFileInfo::exists(cleaned))) {
            found = findIgnoringCase(folder, name);
            if (found.isEmpty())
                found = name;
        }
        const QString path = folder + QLatin1Char('/') + found;
        return trailing ? withTrailingSlash(path) : path;
    }
    const QStringList parts = cleaned.split(QLatin1Char('/'));
    QString current = localPath.startsWith(QLatin1Char('/')) ? QStringLiteral("/") : QString();
    // Turns false at the first part without a match, since nothing below a missing folder can
    // exist. With "/data/foto" on disk, "/data/Foto/New/a.jpg" becomes "/data/foto/New/a.jpg":
    // "Foto" is respelt, "New" ends the search and "a.jpg" is appended untested.
    bool searching = true;
    for (const QString& part : parts) {
        if (part.isEmpty())
            continue;
        QString name = part;
        if (searching) {
            // A relative path starts with nothing in `current`, so its first part is looked for in
            // the working directory.
            const QString base = current.isEmpty() ? QStringLiteral(".") : current;
            if (!QFileInfo::exists(base + (base.endsWith(QLatin1Char('/')) ? QString() : QStringLiteral("/")) + part)) {
                const QString found = findIgnoringCase(base, part);
                if (found.isEmpty())
                    searching = false;
                else
                    name = found;
            }
        }
        if (!current.isEmpty() && !current.endsWith(QLatin1Char('/')))
            current += QLatin1Char('/');
        current += name;
    }
    return trailing ? withTrailingSlash(current) : current;
}

QString PathMap::resolveFile(const QString& folderPath, const QString& name) {
    return resolve(withTrailingSlash(folderPath) + name);
}

namespace {

// An entry's name; a plain ASCII one, as nearly all are, without the locale's codec.
QString nameFromSystem(const char* name) {
    const std::size_t size = std::strlen(name);
    // The cast matters where char is signed: a byte of a UTF-8 sequence would be negative there
    // and pass as ASCII.
    const bool ascii = std::all_of(name, name + size, [](char c) { return static_cast<unsigned char>(c) < 0x80; });
    return ascii ? QString::fromLatin1(name, qsizetype(size)) : QFile::decodeName(name);
}

// Gives a negative handle on failure, also for a path that is not a folder (O_DIRECTORY).
// O_CLOEXEC keeps the handle from programs started later.
int openFolder(const QString& path) {
    return ::open(NativeName(path).data(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
}

} // namespace

FolderNames::FolderNames(const QString& folderPath) : m_folder(PathMap::withTrailingSlash(folderPath)) {
    // Nearly always spelt right: the search ignoring case only when the folder does not open.
    m_handle = openFolder(m_folder);
    // The call to resolve cannot go round in circles: resolve returns an existing folder at once
    // and itself searches only folders it found to exist. For an empty path a second try would
    // change nothing.
    if (m_handle < 0 && !folderPath.isEmpty()) {
        m_folder = PathMap::withTrailingSlash(PathMap::resolve(folderPath));
        m_handle = openFolder(m_folder);
    }
}

FolderNames::~FolderNames() {
    if (m_handle >= 0)
        ::close(m_handle);
}

const QStringList& FolderNames::entries() const {
    if (m_entries)
        return *m_entries;
    // Filled before the handle is looked at, so a folder that did not open gives an empty list, as
    // an empty folder does.
    m_entries.emplace();
    if (m_handle < 0)
        return *m_entries;
    m_entries->reserve(32);
    // One plain reading of the open folder: no look at each entry.
    alignas(dirent64) char buffer[16384];
    ssize_t read = 0;
    while ((read = ::getdents64(m_handle, buffer, sizeof buffer)) > 0) {
        for (ssize_t at = 0; at < read;) {
            const auto* entry = reinterpret_cast<const dirent64*>(buffer + at);
            // Records differ in length, so the step comes from the record itself, and is taken
            // before the name is tested so that "." and ".." are passed over too.
            at += entry->d_reclen;
            if (std::strcmp(entry->d_name, ".") != 0 && std::strcmp(entry->d_name, "..") != 0)
                m_entries->append(nameFromSystem(entry->d_name));
        }
    }
    // spelling relies on this order for its binary search and for its choice among several
    // matches.
    std::sort(m_entries->begin(), m_entries->end());
    return *m_entries;
}

bool FolderNames::contains(const QString& name) const {
    return !spelling(name).isEmpty();
}

// An exact match wins over the others. With "Foto.jpg" and "foto.JPG" in the folder, "FOTO.jpg"
// gives "Foto.jpg", because "F" sorts before "f".
QString FolderNames::spelling(const QString& name) const {
    if (name.isEmpty())
        return {};
    const QStringList& names = entries();
    if (std::binary_search(names.cbegin(), names.cend(), name))
        return name;
    // Sorted: the first spelling in plain order. Spellings that differ only in case are as long.
    for (const QString& entry : names)
        if (entry.size() == name.size() && entry.compare(name, Qt::CaseInsensitive) == 0)
            return entry;
    return {};
}

QString FolderNames::path(const QString& name) const {
    const QString spelt = spelling(name);
    return m_folder + (spelt.isEmpty() ? name : spelt);
}

bool FolderNames::remove(const QString& name) const {
    // A name with "/" could lead out of the open folder; an absolute one would make unlinkat
    // ignore the handle.
    if (m_handle < 0 || name.isEmpty() || name.contains(QLatin1Char('/')))
        return false;
    return ::unlinkat(m_handle, NativeName(name).data(), 0) == 0;
}

FileStamp FolderNames::stamp(const QString& name) const {
    // While the entries are unread, a look at the name as given: they are read only when it is
    // missing there.
    if (m_handle >= 0 && !name.isEmpty() && !m_entries) {
        // A size of 0 or more means the file was found, so an empty file counts; a negative one
        // leads to the search by spelling.
        FileStamp asGiven = FileStamp::ofNameIn(m_handle, name, PathMap::joined(m_folder, name));
        if (asGiven.size >= 0)
            return asGiven;
    }
    const QString spelt = spelling(name);
    if (spelt.isEmpty() || m_handle < 0) {
        FileStamp missing;
        missing.path = PathMap::joined(m_folder, name);
        return missing;
    }
    return FileStamp::ofNameIn(m_handle, spelt, PathMap::joined(m_folder, spelt));
}

} // namespace platform
