#pragma once

#include "platform/FileStamp.h"

#include <QDateTime>
#include <QObject>
#include <QString>

#include <cstdint>
#include <functional>

class JfPkgRegistry;
class QIODevice;
namespace jfpkg {
class PkgReader;
class PkgWriter;
} // namespace jfpkg

// Where a package's contents come from: carried by its owner (a stream the owner hands over) or
// read from the file named by FileName.
enum TJfRegisterInitMode : std::uint8_t { rimDFM = 0, rimFILE = 1 };

// The common base of the image, string and variable packages: a named list of items kept in
// memory and read and written as one file. The object's name is the component name that error
// texts carry; its parent is the owner (a window, or the package host).
//
// Every operation that can fail answers false (or nothing) and, when asked, gives the error text;
// nothing is thrown out of a package.
class TJfPkgInfo : public QObject {
    Q_OBJECT
public:
    // What tells one kind of package from another: its file signature and version, the messages
    // of a wrong signature or version, and the registry of its live packages.
    struct Kind {
        const char* signatureName;
        quint16 version; // written, and the newest one read
        int badFileMessage;
        int badVersionMessage;
        JfPkgRegistry& registry;
    };

    // Joins the kind's registry at the end.
    TJfPkgInfo(const Kind& kind, QObject* owner);
    ~TJfPkgInfo() override;

    QString PkgName() const { return m_pkgName; }
    bool SetPkgName(const QString& name, QString* error = nullptr);
    bool Iss(const QString& pkgName) const;
    // The first package of its kind that carries its name; activating moves it there.
    bool Active() const;
    void SetActive(bool active);

    TJfRegisterInitMode InitMode() const { return m_initMode; }
    void SetInitMode(TJfRegisterInitMode mode);
    QString FileName() const { return m_fileName; }
    // Stored only from file (or while loading); the file is loaded at once and a failed load
    // puts the previous name back.
    bool SetFileName(const QString& name, QString* error = nullptr);
    QString Description() const { return m_description; }
    void SetDescription(const QString& text);
    QString DefaultExt() const { return m_defaultExt; }
    void SetDefaultExt(const QString& ext) { m_defaultExt = ext; }
    bool Modified() const { return m_modified; }
    void SetModified(bool modified) { m_modified = modified; }
    QDateTime FileDateTime() const { return m_fileDateTime; }
    // The file the content was last loaded from, as it was then; after a loading from a stream
    // it matches no file.
    const platform::FileStamp& LoadedFileStamp() const { return m_loadedStamp; }

    // A failed load leaves the package as it was.
    bool LoadFromStream(QIODevice& stream, QString* error = nullptr);
    bool SaveToStream(QIODevice& stream, QString* error = nullptr) const;
    bool LoadFromFile(const QString& fileName, QString* error = nullptr);
    bool SaveToFile(const QString& fileName, QString* error = nullptr); // atomically

    // GetPath() + the name, with DefaultExt when the name has no extension.
    QString GetFileName(const QString& fileName) const;
    // The folder of package files, with a trailing "/".
    virtual QString GetPath() const;

    bool LoadFile(QString* error = nullptr);
    bool SaveFile(QString* error = nullptr);
    bool LoadFileEx(const QString& fileName, TJfRegisterInitMode mode, QString* error = nullptr);
    bool SaveFileEx(const QString& fileName, TJfRegisterInitMode mode, QString* error = nullptr);
    bool FileModified() const;

    // Called by the owner once it is set up: loads the file of a package kept in a file.
    virtual bool InitPackage(QString* error = nullptr);

    virtual void Clear() = 0;
    // Marks the package modified and emits changed(); nothing while loading.
    void Change();
    // Unresolved item references try again and every reference is brought up to date.
    void Update() { refreshReferences(); }

    // While loading, changes are neither marked nor announced.
    bool IsLoading() const { return m_loading > 0; }
    void BeginLoading() { ++m_loading; }
    void EndLoading() { --m_loading; }
    // A package on its way out is skipped by name lookups.
    bool IsDestroying() const { return m_destroying; }

signals:
    void changed(); // every change made outside loading

protected:
    // The body of a package stream after its header and description. A reader parses the whole
    // stream before it replaces anything, so that a bad stream leaves the package untouched; it
    // stores `description` together with the items.
    virtual void readItems(jfpkg::PkgReader& reader, quint16 version, const QString& description) = 0;
    virtual void writeItems(jfpkg::PkgWriter& writer) const = 0;
    // Item references of the kind: those that point into `package` resolve afresh on next use;
    // then every unresolved reference is tried again and the references are refreshed.
    virtual void dropReferencesInto(const TJfPkgInfo* package) { Q_UNUSED(package) }
    virtual void refreshReferences() {}

    QString ownName() const { return objectName(); }
    QString ownerName() const;
    bool ownedByForm() const;
    void storeDescription(const QString& text) { m_description = text; }
    // Puts what a reader parsed in place of the items, as one loading step: the references into
    // this package let go first and resolve afresh afterwards.
    void replaceItems(const QString& description, const std::function<void()>& adopt);
    // Called first by every kind's destructor.
    void markDestroying() { m_destroying = true; }
    QString baseFolder(const QString& setting) const;

private:
    JfPkgRegistry& registry() const { return m_kind.registry; }
    void rename(const QString& name);
    bool switchFile(const QString& fileName, TJfRegisterInitMode mode, QString* error,
                    void (TJfPkgInfo::*transfer)(const QString&));
    void loadFromStream(QIODevice& stream);
    void loadFromFile(const QString& fileName);
    void saveToFile(const QString& fileName);
    void loadFile();
    void loadFromFileNamed(const QString& fileName);
    void saveToFileNamed(const QString& fileName);

    const Kind& m_kind;
    QString m_pkgName;
    TJfRegisterInitMode m_initMode = rimDFM;
    QString m_fileName;
    QString m_description;
    QString m_defaultExt;
    bool m_modified = false;
    QDateTime m_fileDateTime;
    platform::FileStamp m_loadedStamp;
    QString m_diskFileName;
    int m_loading = 0;
    bool m_destroying = false;
};

namespace jfpkg {
// The extension of a file name, dot included; empty when it has none.
QString extensionOf(const QString& fileName);
} // namespace jfpkg

// Placement of a package's editor window, kept in the file and not interpreted by the program.
struct JfWindowPlacement {
    static constexpr qint32 NotSet = 2147483647;
    qint32 Left = NotSet;
    qint32 Top = NotSet;
    qint32 Width = NotSet;
    qint32 Height = NotSet;
    qint32 State = 0; // 0 normal, 1 minimised, 2 maximised
};
