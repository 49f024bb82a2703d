/*
 * Imports the folders, school data and operating mode of an earlier installation from its
 * configuration file. CaricaConfigVr finds the file under PathVrp, readEarlierConfig turns its
 * variables into an EarlierConfig, and that record is applied to installPaths(), OperateMode and,
 * on request, the stored options. The record is read completely before any of it is applied, so
 * one bad value cannot leave a mixture of old and new folders. A file that cannot be read leads to
 * the earlier product's standard tree instead.
 */
#include "settings/ConfigVr.h"

#include "core/Globals.h"
#include "core/InstallPaths.h"
#include "core/Log.h"
#include "core/LogText.h"
#include "core/MessageService.h"
#include "packages/JfPkgVars.h"
#include "platform/Cp1252.h"
#include "platform/PathMap.h"
#include "settings/FolderConfig.h"
#include "settings/Opzioni.h"
#include "toolbox/TrkTools.h"

#include <QFileInfo>

#include <optional>

using folderconfig::subFolder;
using folderconfig::withDelimiter;
using platform::PathMap;

namespace {

const QString ConfigFileName = QStringLiteral("Vrw.rkc");
const QString EarlierRoot = QStringLiteral("C:\\Varisten\\");

// The earlier configuration as folder words (Windows style, as the earlier product wrote them).
struct EarlierConfig {
    // Kept unmapped: applyFolders passes the words through PathMap for use at run time, while
    // applyOptions stores them as they are.
    QString rdb, mst, all, stu, vrp, sgn, fot, lib, crs, vid, htm, aud, bak;
    bool home = false;
    bool client = false;
    QString nomeAutoscuola, codiceAutoscuola, codiceInsegnante;
};

// The folder holding `folder`, with a trailing delimiter.
QString parentFolder(const QString& folder) {
    // Trailing delimiters go first, or the cut would just return the folder itself: "C:\A\B\"
    // becomes "C:\A\B" and then "C:\A\". With no delimiter left, as for "C:\", the drive itself is
    // returned.
    QString path = folder;
    while (path.endsWith(QLatin1Char('\\')) || path.endsWith(QLatin1Char('/')))
        path.chop(1);
    const qsizetype cut = qMax(path.lastIndexOf(QLatin1Char('\\')), path.lastIndexOf(QLatin1Char('/')));
    return cut < 0 ? withDelimiter(path) : path.left(cut + 1);
}

// Reads variables one after another and remembers the first problem instead of stopping. The
// caller can therefore read the whole record in a row, but must look at error() before using any
// value.
class EarlierConfigReader {
public:
    explicit EarlierConfigReader(const TJfPkgVars& vars) : m_vars(vars) {}

    // The unscrambled text of a variable; empty when it is missing.
    QString text(const char* path) {
        // Crypto is given single bytes, so the stored text has to fit code page 1252 first. A
        // character outside it is noted as an error, and the value returned then must not be used.
        const QString stored = m_vars.ReadString(QLatin1String(path), {});
        if (!platform::cp1252::canEncode(stored))
            fail(QStringLiteral("Conversione non riuscita del valore di ") + QLatin1String(path));
        return platform::cp1252::decode(rkTools.Crypto(platform::cp1252::encode(stored), false));
    }

    // A folder the import cannot do without: an empty one would send the program nowhere.
    QString folder(const char* path) {
        // Spaces alone count as empty, but the value is passed on untrimmed.
        const QString value = text(path);
        if (value.trimmed().isEmpty())
            fail(QStringLiteral("Percorso mancante: ") + QLatin1String(path));
        return withDelimiter(value);
    }

    bool flag(const char* path) const { return m_vars.ReadBool(QLatin1String(path), false); }

    const QString& error() const { return m_error; }

private:
    void fail(const QString& error) {
        // Later problems often follow from the first, so the first one is the one reported.
        if (m_error.isEmpty())
            m_error = error;
    }

    // Held by reference: the variables must outlive the reader.
    const TJfPkgVars& m_vars;
    QString m_error;
};

// Gives no value when the file cannot be loaded or a variable is unusable, and error then holds
// the reason for the caller's log and message.
std::optional<EarlierConfig> readEarlierConfig(const QString& fileName, QString& error) {
    TJfPkgVars vars;
    vars.setObjectName(QStringLiteral("JfPkgVars_VR"));
    if (!vars.LoadFromFile(fileName, &error))
        return std::nullopt;
    vars.SetModified(false);

    EarlierConfigReader read(vars);
    EarlierConfig cfg;
    // The base folders rdb and mst have to be read before the subfolders built on them: all, vrp
    // and stu hang on rdb, bak on mst.
    cfg.rdb = read.folder("VR_DIR/D1");
    cfg.all = subFolder(cfg.rdb, QStringLiteral("Schede"));
    // The stored folder lies one level too deep, so its parent is taken: "C:\X\Y\" gives "C:\X\".
    cfg.mst = parentFolder(read.folder("VR_DIR/D3"));
    cfg.vrp = subFolder(cfg.rdb, QStringLiteral("Program"));
    cfg.sgn = read.folder("VR_DIR/D6");
    cfg.fot = read.folder("VR_DIR/D7");
    cfg.lib = read.folder("VR_DIR/D8");
    cfg.stu = subFolder(cfg.rdb, QStringLiteral("Allievi"));
    cfg.crs = read.folder("VR_DIR/D11");
    cfg.vid = read.folder("VR_DIR/D12");
    cfg.htm = read.folder("VR_DIR/D13");
    cfg.aud = read.folder("VR_DIR/D14");
    cfg.bak = subFolder(cfg.mst, QStringLiteral("Backup"));
    // A missing flag reads as false and is no error. The three texts below may be empty too; they
    // fail only on characters that cannot be encoded.
    cfg.home = read.flag("VR_VRH/F0");
    cfg.client = read.flag("VR_PRG/P6");
    cfg.nomeAutoscuola = read.text("VR_NFO/N1");
    cfg.codiceAutoscuola = read.text("VR_NFO/N4");
    cfg.codiceInsegnante = read.text("VR_PRG/P1");
    if (!read.error().isEmpty()) {
        error = read.error();
        return std::nullopt;
    }
    return cfg;
}

// Each folder of the earlier configuration: the program-wide value it sets (none for the two roots
// that have none) and the option that keeps it.
struct FolderWord {
    // Points straight into installPaths(), so writing through it changes the running program; null
    // where an entry has just an option.
    QString* global;
    const char* parameter;
    QString word;
};

// One table serves both applyFolders and applyOptions, so a folder added here reaches the running
// paths and the stored options together. The pointer, the option name and the word in a row must
// belong to the same folder.
QList<FolderWord> folderWords(const EarlierConfig& cfg) {
    return {
        {&installPaths().PathRdb, "PathRdbFolder", cfg.rdb},
        {nullptr, "PathRdtFolder", cfg.mst},
        {nullptr, "PathRprFolder", cfg.rdb},
        {&installPaths().PathMst, "PathMstFolder", cfg.mst},
        {&installPaths().PathAll, "PathAllFolder", cfg.all},
        {&installPaths().PathStu, "PathStuFolder", cfg.stu},
        {&installPaths().PathVrp, "PathVrpFolder", cfg.vrp},
        {&installPaths().PathSgn, "PathSgnFolder", cfg.sgn},
        {&installPaths().PathFot, "PathFotFolder", cfg.fot},
        {&installPaths().PathLib, "PathLibFolder", cfg.lib},
        {&installPaths().PathCrs, "PathCrsFolder", cfg.crs},
        {&installPaths().PathVid, "PathVidFolder", cfg.vid},
        {&installPaths().PathAud, "PathAudFolder", cfg.aud},
        {&installPaths().PathHtm, "PathHtmFolder", cfg.htm},
        {&installPaths().PathBak, "PathBakFolder", cfg.bak},
    };
}

void applyFolders(const EarlierConfig& cfg) {
    for (const FolderWord& folder : folderWords(cfg))
        if (folder.global)
            *folder.global = PathMap::folder(folder.word);
}

void applyOptions(TOpzioni& opzioni, const EarlierConfig& cfg) {
    for (const FolderWord& folder : folderWords(cfg))
        opzioni.Param_EPath.SetParameter(QLatin1String(folder.parameter), folder.word);
    opzioni.NomeAutoscuola = cfg.nomeAutoscuola;
    opzioni.CodiceAutoscuola = cfg.codiceAutoscuola;
    opzioni.CodiceInsegnante = cfg.codiceInsegnante;
}

// The earlier product's standard tree, so that the program at least finds its own files.
void fallBackToEarlierTree() {
    // Relies on PathPrg being set already, because three of the paths are copied from it; the
    // others are built from EarlierRoot.
    installPaths().PathMst = installPaths().PathAll = installPaths().PathStu = installPaths().PathPrg;
    installPaths().PathRdb = PathMap::folder(EarlierRoot);
    const std::pair<QString*, const char*> folders[] = {
        {&installPaths().PathSgn, "Signal"},  {&installPaths().PathFot, "Photo"},  {&installPaths().PathLib, "Book"},
        {&installPaths().PathVid, "Video"},   {&installPaths().PathCrs, "Cross"},  {&installPaths().PathHtm, "Html"},
        {&installPaths().PathVrp, "Program"}, {&installPaths().PathBak, "Backup"},
    };
    for (const auto& [global, name] : folders)
        *global = PathMap::folder(subFolder(EarlierRoot, QLatin1String(name)));
}

} // namespace

// With ImportParam false the import affects just the running program: paths and OperateMode
// change, but no option is set or written.
void CaricaConfigVr(TOpzioni& opzioni, bool ImportParam) {
    const QString file = PathMap::resolveFile(installPaths().PathVrp, ConfigFileName);
    const QString importText = QStringLiteral(" - ImportParam: ") + logtext::trueFalse(ImportParam);
    WriteLog(
        {}, 5,
        QStringLiteral("TFormOpzioni.CaricaConfigVr() > Begin import configurazione da Varisten... - FileConfig:") +
            file + importText);
    // A missing file ends the import with a log entry, before paths, options or OperateMode are
    // touched.
    if (!QFileInfo(file).isFile()) {
        WriteLog({}, 3,
                 QStringLiteral("TFormOpzioni.CaricaConfigVr() > Import configurazione di Varisten non avvenuta. Il "
                                "file \"%1\" non esiste.")
                     .arg(file));
        return;
    }

    messages().MessaggioAvviso(
        pmaCenter, QStringLiteral(" > Importaziene della configurazione di Varisten in corso... "), -1000, true);
    // The starting value for an earlier installation. It is set before the file is read, so it
    // also stays in force when the reading fails.
    OperateMode = omVtScServer;

    QString error;
    const std::optional<EarlierConfig> cfg = readEarlierConfig(file, error);
    if (!cfg) {
        WriteLog({}, 2,
                 QStringLiteral("TFormOpzioni.CaricaConfigVr() > Errore di import configurazione di Varisten - "
                                "FileConfig: %1 - Eccezione: %2")
                     .arg(file, error));
        messages().vTShowMessage(
            nullptr, {QStringLiteral("È avvenuto un errore durante l'importazione della configurazione da Varisten."),
                      QStringLiteral("TFormOpzioni.CaricaConfigVr() - FileConfig: %1 - %2").arg(file, error)});
        // The standard tree is used only while the file is still there; if it has vanished in the
        // meantime, the paths stay as they were.
        if (QFileInfo(file).isFile())
            fallBackToEarlierTree();
        return;
    }

    applyFolders(*cfg);
    if (cfg->home)
        OperateMode = omVtHome;
    // Tested after the home flag, so a configuration with both flags ends as omVtScClient, and one
    // with neither stays omVtScServer.
    if (cfg->client)
        OperateMode = omVtScClient;
    if (!ImportParam)
        return;

    applyOptions(opzioni, *cfg);
    // Comes after applyOptions, so that the imported folders and school data are what gets
    // written.
    opzioni.RW_Opzioni(ofmWrite, QStringLiteral("TFormOpzioni.CaricaConfigVr"));
    WriteLog(
        {}, 5,
        QStringLiteral("TFormOpzioni.CaricaConfigVr() > End import configurazione da Varisten = Ok - FileConfig:") +
            file + importText + QStringLiteral(" - PathVrp: ") + installPaths().PathVrp +
            QStringLiteral(" - PathVrz: ") + installPaths().PathRdb + QStringLiteral(" - CodiceInse: ") +
            opzioni.CodiceInsegnante + QStringLiteral(" - OperateMode: ") + enumName(OperateMode));
}
