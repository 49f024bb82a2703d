/*
 * Handles what packages of different kinds share: name, place in the registry, file and
 * description. Derived classes supply the items. A load runs from the file name through
 * loadFromFile and loadFromStream to readItems, and a save ends in writeItems. Among packages of
 * one name the first in the registry is the active one, so renaming and activating reorder the
 * registry and then renew the references. While IsLoading() holds, Change() is silent and setters
 * mostly just store their value.
 */
#include "packages/JfPkgInfo.h"

#include "core/Log.h"
#include "packages/JfPkgError.h"
#include "packages/JfPkgHost.h"
#include "packages/JfPkgRegistry.h"
#include "packages/PkgCodec.h"
#include "platform/AppDirs.h"
#include "platform/Clock.h"
#include "platform/PathMap.h"
#include "platform/RegularFile.h"
#include "platform/SaveFile.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QFileInfo>

// The result includes the dot: "a.tar.gz" gives ".gz". The search stops at either kind of slash,
// so "dir.old/signs" has no extension.
QString jfpkg::extensionOf(const QString& fileName) {
    for (qsizetype i = fileName.size() - 1; i >= 0; --i) {
        const QChar c = fileName.at(i);
        if (c == QLatin1Char('.'))
            return fileName.mid(i);
        if (c == QLatin1Char('/') || c == QLatin1Char('\\'))
            break;
    }
    return {};
}

namespace {

// The bare file name, kept for the error texts of one load or save.
class DiskFileName {
public:
    DiskFileName(QString& slot, const QString& path) : m_slot(slot) { m_slot = QFileInfo(path).fileName(); }
    // Clearing also happens when the load or save throws, so a later plain stream load does not
    // report an earlier file's name.
    ~DiskFileName() { m_slot.clear(); }

private:
    QString& m_slot;
};

} // namespace

TJfPkgInfo::TJfPkgInfo(const Kind& kind, QObject* owner)
    : QObject(owner), m_kind(kind), m_fileDateTime(platform::clock().now()) {
    // Joining and leaving in constructor and destructor keeps the registry's pointers to live
    // packages only.
    registry().join(this);
}

TJfPkgInfo::~TJfPkgInfo() {
    registry().leave(this);
}

bool TJfPkgInfo::SetPkgName(const QString& name, QString* error) {
    return jfpkg::guard(error, [&] { rename(name); });
}

void TJfPkgInfo::rename(const QString& name) {
    if (name == m_pkgName)
        return;
    // While loading, the name is stored as it comes, without the reserved-name check, the
    // reordering or the change notice.
    if (IsLoading()) {
        m_pkgName = name;
        return;
    }
    if ((ownedByForm() && isReservedPkgName(name, "System")) || isReservedPkgName(name, "User"))
        jfpkg::raise(ownName(), jfpkg::msgReservedPkgName);
    // Going to the end first means that a package already holding the new name stays ahead and
    // remains the active one.
    registry().moveToEnd(this);
    m_pkgName = name;
    // References were resolved under the old name, so they are let go before being looked up
    // again.
    dropReferencesInto(this);
    refreshReferences();
    Change();
}

bool TJfPkgInfo::Active() const {
    return !m_pkgName.trimmed().isEmpty() && registry().firstNamed(m_pkgName) == this;
}

void TJfPkgInfo::SetActive(bool active) {
    if (m_pkgName.trimmed().isEmpty())
        return;
    // Asked before the registry is reordered, because afterwards the package that was active until
    // now could not be told.
    TJfPkgInfo* first = registry().firstNamed(m_pkgName);
    if (active && first != this) {
        registry().moveToFront(this);
        if (first)
            dropReferencesInto(first);
        refreshReferences();
    } else if (!active && first == this && !IsLoading()) {
        registry().moveToEnd(this);
        // With no other package of that name, this one is still first even at the end. It stays
        // active and its references are kept.
        if (registry().firstNamed(m_pkgName) == this)
            return;
        dropReferencesInto(this);
        refreshReferences();
    }
}

bool TJfPkgInfo::Iss(const QString& pkgName) const {
    return pkgName.compare(m_pkgName, Qt::CaseInsensitive) == 0;
}

// A new mode forgets the file name, so set the mode before the name. Outside loading, SetFileName
// ignores names unless the mode is rimFILE.
void TJfPkgInfo::SetInitMode(TJfRegisterInitMode mode) {
    if (mode == m_initMode)
        return;
    m_initMode = mode;
    m_fileName.clear();
}

bool TJfPkgInfo::SetFileName(const QString& name, QString* error) {
    return jfpkg::guard(error, [&] {
        if (name == m_fileName || (!IsLoading() && m_initMode != rimFILE))
            return;
        const QString previous = m_fileName;
        m_fileName = name;
        // The name is only remembered here; InitPackage() does the reading through LoadFile().
        if (IsLoading())
            return;
        // loadFile() works from m_fileName, so the new name has to be in place first. If the load
        // fails, the previous name returns and the error goes on to the guard.
        try {
            loadFile();
        } catch (const EJfPkgError&) {
            m_fileName = previous;
            throw;
        }
    });
}

void TJfPkgInfo::SetDescription(const QString& text) {
    if (text == m_description)
        return;
    m_description = text;
    Change();
}

bool TJfPkgInfo::LoadFromStream(QIODevice& stream, QString* error) {
    return jfpkg::guard(error, [&] {
        loadFromStream(stream);
        // Contents from a stream match no file, so the stamp of an earlier file load must not
        // remain.
        m_loadedStamp = platform::FileStamp();
    });
}

void TJfPkgInfo::loadFromStream(QIODevice& stream) {
    if (stream.isSequential()) { // lengths are checked against the bytes held: take them all first
        QBuffer whole;
        whole.setData(stream.readAll());
        whole.open(QIODevice::ReadOnly);
        // Recurses once at most, since a QBuffer is not sequential.
        return loadFromStream(whole);
    }
    if (!stream.seek(0))
        jfpkg::raiseReadError();
    jfpkg::PkgReader reader(stream);
    const jfpkg::PkgHeader header = reader.readHeader();
    if (!header.matches(jfpkg::signatureOf(m_kind.signatureName)))
        jfpkg::raise(ownerName(), m_kind.badFileMessage, {m_diskFileName});
    if (header.version > m_kind.version)
        jfpkg::raise(ownerName(), m_kind.badVersionMessage, {m_diskFileName});
    // The description is passed on and not stored here, so an error raised while reading the items
    // does not come after a half-made change in this function.
    const QString description = reader.readString();
    readItems(reader, header.version, description);
}

bool TJfPkgInfo::SaveToStream(QIODevice& stream, QString* error) const {
    return jfpkg::guard(error, [&] {
        // Seekable devices are written from their start, sequential ones from where they stand.
        if (!stream.isSequential() && !stream.seek(0))
            throw EJfPkgError(QStringLiteral("Errore di scrittura: %1").arg(stream.errorString()));
        jfpkg::PkgWriter writer(stream);
        writer.writeHeader(jfpkg::signatureOf(m_kind.signatureName), m_kind.version);
        writer.writeString(m_description);
        writeItems(writer);
    });
}

bool TJfPkgInfo::LoadFromFile(const QString& fileName, QString* error) {
    return jfpkg::guard(error, [&] { loadFromFile(fileName); });
}

void TJfPkgInfo::loadFromFile(const QString& fileName) {
    if (fileName.trimmed().isEmpty())
        jfpkg::raise(ownName(), jfpkg::msgMissingFileName);
    // Taken before the reading: a file changed meanwhile then never matches what was read.
    const platform::FileStamp stamp = platform::FileStamp::of(fileName);
    QFile file;
    QString error;
    if (!platform::openRegularFile(file, fileName, &error))
        jfpkg::raiseText(ownName(), QStringLiteral("Impossibile aprire il file '%1': %2").arg(fileName, error));
    {
        DiskFileName disk(m_diskFileName, fileName);
        loadFromStream(file);
    }
    // Reached only after a successful read, so a failed load leaves the former date and stamp in
    // place.
    m_fileDateTime = QFileInfo(fileName).lastModified();
    m_loadedStamp = stamp;
}

bool TJfPkgInfo::SaveToFile(const QString& fileName, QString* error) {
    return jfpkg::guard(error, [&] { saveToFile(fileName); });
}

void TJfPkgInfo::saveToFile(const QString& fileName) {
    if (fileName.trimmed().isEmpty())
        jfpkg::raise(ownName(), jfpkg::msgMissingFileName);
    platform::SaveFile file(fileName);
    if (!file.open())
        jfpkg::raiseText(ownName(),
                         QStringLiteral("Impossibile scrivere il file '%1': %2").arg(fileName, file.errorString()));
    {
        DiskFileName disk(m_diskFileName, fileName);
        QString error;
        // SaveToStream reports by its result; throwing its text again skips the commit below.
        if (!SaveToStream(file.device(), &error))
            throw EJfPkgError(error);
    }
    if (!file.commit())
        jfpkg::raiseText(ownName(),
                         QStringLiteral("Impossibile scrivere il file '%1': %2").arg(fileName, file.errorString()));
    // Read after the commit, when the file has its final date. Otherwise FileModified() would take
    // the package's own save for an outside change.
    m_fileDateTime = QFileInfo(fileName).lastModified();
}

// With a default extension of "pim" or ".pim", "signs" becomes "signs.pim" under the base folder,
// while "signs.dat" keeps its own extension.
QString TJfPkgInfo::GetFileName(const QString& fileName) const {
    if (!jfpkg::extensionOf(fileName).isEmpty() || m_defaultExt.isEmpty())
        return GetPath() + fileName;
    return GetPath() + fileName + (m_defaultExt.startsWith(QLatin1Char('.')) ? QString() : QStringLiteral(".")) +
           m_defaultExt;
}

QString TJfPkgInfo::GetPath() const {
    const JfPkgHost* host = JfPkgHost::instance();
    return baseFolder(host ? host->Path() : QString());
}

QString TJfPkgInfo::baseFolder(const QString& setting) const {
    const QString program = platform::programFolder();
    if (setting.trimmed().isEmpty())
        return program;
    // A relative setting counts from the program folder and an absolute one stands alone.
    // cleanPath removes a closing slash except at the root, so one is added only where it is
    // missing; callers append the file name directly.
    const QString folder = QDir::cleanPath(QDir(program).absoluteFilePath(platform::PathMap::toLocal(setting)));
    return folder.endsWith(QLatin1Char('/')) ? folder : folder + QLatin1Char('/');
}

bool TJfPkgInfo::LoadFile(QString* error) {
    return jfpkg::guard(error, [&] { loadFile(); });
}

void TJfPkgInfo::loadFile() {
    // Having nothing to load is not an error: LoadFile() returns success.
    if (m_initMode != rimFILE || m_fileName.isEmpty())
        return;
    const QString path = platform::PathMap::resolve(GetFileName(m_fileName));
    if (!QFileInfo(path).isFile())
        jfpkg::raiseText(ownerName(), jfpkg::formatMessage(QStringLiteral("File '%s' not found"), {path}));
    loadFromFile(path);
    // Reading may have marked the package through Change(), yet it now equals its file.
    m_modified = false;
}

bool TJfPkgInfo::SaveFile(QString* error) {
    return jfpkg::guard(error, [&] {
        if (m_initMode != rimFILE || m_fileName.isEmpty())
            return;
        saveToFileNamed(m_fileName);
        m_modified = false;
    });
}

bool TJfPkgInfo::LoadFileEx(const QString& fileName, TJfRegisterInitMode mode, QString* error) {
    return switchFile(fileName, mode, error, &TJfPkgInfo::loadFromFileNamed);
}

bool TJfPkgInfo::SaveFileEx(const QString& fileName, TJfRegisterInitMode mode, QString* error) {
    return switchFile(fileName, mode, error, &TJfPkgInfo::saveToFileNamed);
}

// Loads or saves the named file (when a name is given), then takes the name and the mode as they
// are: nothing is loaded again.
bool TJfPkgInfo::switchFile(const QString& fileName, TJfRegisterInitMode mode, QString* error,
                            void (TJfPkgInfo::*transfer)(const QString&)) {
    return jfpkg::guard(error, [&] {
        // The transfer comes first, so if it throws, the package keeps its former file name and
        // mode. An empty name skips it and only switches the mode.
        if (!fileName.isEmpty()) {
            (this->*transfer)(fileName);
            m_modified = false;
        }
        m_fileName = mode == rimFILE ? fileName : QString();
        m_initMode = mode;
    });
}

void TJfPkgInfo::loadFromFileNamed(const QString& fileName) {
    loadFromFile(platform::PathMap::resolve(GetFileName(fileName)));
}

void TJfPkgInfo::saveToFileNamed(const QString& fileName) {
    saveToFile(GetFileName(fileName));
}

bool TJfPkgInfo::FileModified() const {
    if (m_initMode != rimFILE)
        return false;
    const QFileInfo file(platform::PathMap::resolve(GetFileName(m_fileName)));
    // Any difference in date counts, an older file included. A missing file is not reported as
    // modified.
    return file.isFile() && file.lastModified() != m_fileDateTime;
}

bool TJfPkgInfo::InitPackage(QString* error) {
    QString failure;
    // The loading state keeps Change() from marking the package or emitting changed() during the
    // read. LoadFile() returns its failure as a result and does not throw, so EndLoading() is
    // still reached.
    BeginLoading();
    const bool ok = m_initMode != rimFILE || LoadFile(&failure);
    EndLoading();
    if (!ok)
        WriteLog(QString(), 1, failure);
    if (error)
        *error = failure;
    // The package starts out unmodified even when its file could not be loaded; the failure is in
    // the log and the result.
    m_modified = false;
    return ok;
}

void TJfPkgInfo::Change() {
    if (IsLoading())
        return;
    m_modified = true;
    emit changed();
}

void TJfPkgInfo::replaceItems(const QString& description, const std::function<void()>& adopt) {
    // Must be read before BeginLoading(), after which IsLoading() no longer tells an outer load
    // from this one.
    const bool nested = IsLoading();
    m_description = description;
    BeginLoading();
    // References go before Clear() destroys the items they point to. Inside the loading state the
    // items being removed do not each announce a change.
    dropReferencesInto(this);
    Clear();
    adopt();
    EndLoading();
    // Within an outer load the references are not refreshed here, and the Change() below does
    // nothing either.
    if (!nested)
        refreshReferences();
    Change();
}

QString TJfPkgInfo::ownerName() const {
    return parent() ? parent()->objectName() : QString();
}

// Tells packages owned by a widget from others; rename() refuses the name "System" only to the
// former.
bool TJfPkgInfo::ownedByForm() const {
    return parent() && parent()->isWidgetType();
}
