#pragma once

#include "platform/PlatformLog.h"

#include <QString>
#include <QStringList>
#include <QtGlobal>

#include <utility>

namespace platform {

// A shared module of the program, loaded when first needed so that the start does not wait for
// the libraries behind it. It is looked for in `folders` in order; the first file found is
// loaded, never unloaded, and its entry point resolved. nullptr with the reason (Italian, naming
// the file or the folders) when that fails.
QFunctionPointer loadModuleEntry(const QString& fileName, const QStringList& folders, const char* entry,
                                 QString& reason);

// The folders a module is looked for in: beside the running executable, then the build's folder
// of that module, so that tests and the program run from the build find it without installing; an
// installed program's second folder is the package's module folder instead (platform::moduleDir()).
QStringList moduleFolders(const QString& buildFolder);

// One module whose entry point answers its back end (`Backend* entry()`), loaded on the first
// call of backend() and never again: when that fails the reason is logged once and the answer is
// nullptr from then on.
template <class Backend> class OnDemandModule {
public:
    // `unavailable` starts the reason ("Modulo … non disponibile: ").
    OnDemandModule(QString fileName, QString buildFolder, const char* entry, QString unavailable)
        : m_fileName(std::move(fileName)), m_buildFolder(std::move(buildFolder)), m_entry(entry),
          m_unavailable(std::move(unavailable)) {}

    Backend* backend() {
        if (m_attempted)
            return m_backend;
        // Marked first: the log line below may ask for a sound cue, which may come back here.
        m_attempted = true;
        QString reason;
        const auto entry = reinterpret_cast<Backend* (*)()>(loadModuleEntry(
            m_fileName, m_testFolder.isEmpty() ? moduleFolders(m_buildFolder) : QStringList{m_testFolder}, m_entry,
            reason));
        m_backend = entry ? entry() : nullptr;
        if (!m_backend) {
            m_error = m_unavailable +
                      (entry ? m_fileName + QStringLiteral(" - il modulo non ha creato il servizio") : reason);
            platformLog(2, m_error);
        }
        return m_backend;
    }

    // Whether the back end was asked for since the start (or the last change of folder).
    bool requested() const { return m_attempted; }

    // Why there is no back end; empty once it is loaded (or before it is asked for).
    QString error() const { return m_error; }

    // Looks only in `folder` from the next call on and forgets an earlier answer (a module already
    // loaded stays in memory); empty: the usual search again.
    void setFolderForTesting(const QString& folder) {
        m_attempted = false;
        m_backend = nullptr;
        m_error.clear();
        m_testFolder = folder;
    }

private:
    const QString m_fileName;
    const QString m_buildFolder;
    const char* const m_entry;
    const QString m_unavailable;
    QString m_testFolder;
    bool m_attempted = false;
    Backend* m_backend = nullptr;
    QString m_error;
};

} // namespace platform
