#pragma once

#include "platform/FileStamp.h"

#include <QChar>
#include <QString>
#include <QStringList>

#include <optional>

namespace platform {

// Turns the Windows-style folder values of the settings ("C:\Users\Public\Vantorigo\",
// "\\SERVER\Varisten\", "E:\") into Linux folders, all below one root so that a test or the
// demo can keep the whole tree inside a temporary folder:
//   X:\rest           -> <root>/X/rest   (or the folder registered for drive X)
//   \\HOST\share\rest -> <root>/net/HOST/share/rest
//   /absolute         -> unchanged (a teacher may type Linux folders directly)
//   relative          -> unchanged, with "/" separators
// The root is VANTORIGO_ROOT when set, else ~/.local/share/Vantorigo/drives.
class PathMap {
public:
    static QString root();
    static void setRoot(const QString& root); // empty: back to the environment / default

    // Drive C: is the system disk; other letters are mounted removable drives once registered.
    static void setDriveFolder(QChar letter, const QString& folder); // empty folder unregisters
    static QString driveFolder(QChar letter);
    // The drive letter whose folder holds the path, or a null QChar.
    static QChar driveOf(const QString& localPath);

    // A Windows-style or Linux path as a Linux path; a trailing separator is kept.
    static QString toLocal(const QString& path);
    // toLocal with exactly one trailing "/": the form of every folder value in the program.
    static QString folder(const QString& path);
    // True for an absolute Linux path without a backslash, empty, "." or ".." parts or a trailing blank:
    // what toLocal and a clean-up would give back unchanged.
    static bool isCleanAbsolute(QStringView path);
    // A folder value (ending in "/") followed by a name, made in one allocation: the paths of a
    // folder's files are made many at a time.
    static QString joined(QStringView folder, QStringView name);
    // Makes sure a folder value ends with "/" (empty stays empty).
    static QString withTrailingSlash(const QString& path);
    // Drops every trailing "/" but the root's.
    static QString withoutTrailingSlash(QString path);

    // The existing file or folder whose name matches ignoring case, component by component;
    // parts that do not exist keep the spelling given, so a new file is created as the caller names it.
    static QString resolve(const QString& localPath);
    static QString resolveFile(const QString& folder, const QString& name);
};

// A folder opened once for many names. Its entries are read once, at the first question that
// needs them; each name is spelt as `PathMap::resolve` would spell it there (the name as given when
// present, else the folder's spelling ignoring case; of several such spellings the first in plain
// order). A file's stamp is a look at its one name inside the open folder: at the name as given
// while the entries are unread (they are read only when that name is missing), else at the
// spelling they give, and no look at all for a name they lack.
class FolderNames {
public:
    explicit FolderNames(const QString& folder);
    ~FolderNames();
    FolderNames(const FolderNames&) = delete;
    FolderNames& operator=(const FolderNames&) = delete;

    // The folder, resolved, with one trailing "/".
    const QString& folder() const { return m_folder; }
    // False when the folder could not be opened (missing, not a folder, no right to read it).
    bool exists() const { return m_handle >= 0; }
    // Every entry of the folder, files and folders, as spelt there.
    const QStringList& entries() const;
    bool contains(const QString& name) const;
    // The name as the folder spells it; empty when absent.
    QString spelling(const QString& name) const;
    // The folder followed by the name as spelt there, or as given when absent.
    QString path(const QString& name) const;
    // The stamp of the regular file the name stands for there (a missing one for anything else);
    // its path is where the file is or would be.
    FileStamp stamp(const QString& name) const;
    // Removes the file `name` (as spelt there, a name without "/") from the folder, a link itself
    // rather than what it points at; false when it could not.
    bool remove(const QString& name) const;

private:
    QString m_folder;
    int m_handle = -1;
    mutable std::optional<QStringList> m_entries;
};

} // namespace platform
