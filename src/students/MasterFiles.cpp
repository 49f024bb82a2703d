#include "students/MasterFiles.h"

#include "core/Globals.h"
#include "core/InstallPaths.h"
#include "core/Log.h"
#include "core/LogText.h"
#include "packages/JfPkgImages.h"
#include "platform/FileStamp.h"
#include "platform/PathMap.h"
#include "students/QuizFiles.h"
#include "toolbox/TrkTools.h"

#include <QFileInfo>

namespace {

using logtext::quoted;
using logtext::trueFalse;

const QString Where = QStringLiteral("TFormLogin.InitMasterFilesForModeQuiz");

// Stations that run from a stick or at home, and the licence kinds whose book is only a help,
// work without the book.
bool bookOptional(TModalitaQuiz mode) {
    return OperateMode == omCustomKey || OperateMode == omVtHome || IsModalitaSuperCD(mode) || IsModalitaCqcOld(mode) ||
           IsModalitaCqc(mode) || IsModalitaRevisione(mode) || mode == mqCqcC || mode == mqCapB;
}

bool loadWith(const std::function<bool(const QString&)>& loader, const QString& name) {
    return !name.isEmpty() && loader && loader(fileWithProgramFallback(installPaths().PathMst, name));
}

bool loadBook(const TMasterFiles& files, TModalitaQuiz mode, TJfPkgImages& libro) {
    if (files.book.isEmpty()) {
        // A licence kind without a textbook must not keep the pages of the previous one.
        libro.Clear();
        return true;
    }
    const QString file = fileWithProgramFallback(installPaths().PathLib, files.book);
    // Every login of the licence kind asks for the book again: an unchanged file is not reread.
    if (libro.Images()->Count() > 0 && libro.LoadedFileStamp().matches(platform::FileStamp::of(file)))
        return true;
    QString error;
    if (rkTools.rkFileExists(file)) {
        if (libro.SetPkgName(files.book.left(files.book.size() - 4), &error) && libro.LoadFromFile(file, &error))
            return true;
        WriteLog({}, 2,
                 Where + QStringLiteral(" - Il file ") + quoted(file) + QStringLiteral(" non è leggibile: ") + error);
    }
    libro.Clear();
    if (bookOptional(mode))
        return true;
    WriteLog({}, 3,
             Where + QStringLiteral(" - Il file ") + quoted(files.book) + QStringLiteral(" non esiste ne in ") +
                 quoted(installPaths().PathLib) + QStringLiteral(" ne in ") + quoted(installPaths().PathPrg) +
                 QStringLiteral(": impossibile visualizzare le pagine del libro. - Result: False"));
    return false;
}

} // namespace

QString fileWithProgramFallback(const QString& folder, const QString& name) {
    const QString inFolder = platform::PathMap::resolveFile(folder, name);
    return QFileInfo::exists(inFolder) ? inFolder : platform::PathMap::resolveFile(installPaths().PathPrg, name);
}

bool InitMasterFilesForModeQuiz(TModalitaQuiz mode, const MasterFileLoaders& loaders, TJfPkgImages& libro) {
    WriteLog({}, 5,
             Where + QStringLiteral(" > Begin check paths... - OperateMode: ") + enumName(OperateMode) +
                 QStringLiteral(" - ModoQuiz: ") + enumName(mode));
    const TMasterFiles files = MasterFilesForModeQuiz(mode);
    bool result = true;
    if (QFileInfo(installPaths().PathMst).isDir()) {
        // Both are loaded even when the first fails: each reports its own failure.
        const bool master = loadWith(loaders.caricaMaster, files.master);
        const bool topics = loadWith(loaders.caricaArgomenti, files.topics);
        result = master && topics;
    } else {
        result = false;
        WriteLog({}, 3,
                 Where + QStringLiteral(" - Percorso ") + quoted(installPaths().PathMst) +
                     QStringLiteral(" non valido, accesso ai db Master e Argomenti impossibile."));
    }
    if (!loadBook(files, mode, libro))
        result = false;
    WriteLog({}, 5, Where + QStringLiteral(" > End check paths = ") + trueFalse(result));
    return result;
}
