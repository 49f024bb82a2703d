/*
 * Turns preset words and operating modes into folder words, and folder words into the folder
 * values the program works with. The functions of folderconfig build texts or test for a folder
 * and leave the options alone. SyncPath is the step with effects: it reads the three roots from
 * the folder group, writes the derived folders back into that group and then copies the group into
 * installPaths(). A caller therefore sets the roots first and runs SyncPath afterwards.
 */
#include "settings/FolderConfig.h"

#include "core/Globals.h"
#include "core/InstallPaths.h"
#include "core/Log.h"
#include "platform/PathMap.h"
#include "settings/Opzioni.h"
#include "toolbox/TrkTools.h"

#include <QFileInfo>

namespace folderconfig {

namespace {

// The school server as the client presets reach it; a school names its server this way when it
// installs the program.
const QString SchoolServerName = QStringLiteral("SERVER");
// AutoPathConfig and the default words of the folder options spell out this same folder
// themselves, so a change here has to be made there too.
const QString DefaultRoot = QStringLiteral("C:\\Varisten\\");
const QString PublicRoot = QStringLiteral("C:\\Users\\Public\\Vantorigo\\");

// A word with a backslash, or with no separator at all, counts as Windows style; only a word with
// "/" and no backslash counts as a Linux path. An empty word therefore gives a backslash.
QChar separatorOf(const QString& folder) {
    return folder.contains(QLatin1Char('\\')) || !folder.contains(QLatin1Char('/')) ? QLatin1Char('\\')
                                                                                    : QLatin1Char('/');
}

// A special folder of the desktop (given without a trailing "/") with the maker's sub-folder.
QString makerFolder(const QString& special, const QString& product) {
    return special + QStringLiteral("/Vudedeza ULMO/") + product + QLatin1Char('/');
}

TRootFolders sameRoot(const QString& root) {
    return {root, root, root};
}

} // namespace

// fixedPreset compares these words exactly. A word changed only here would no longer match there
// and would fall through to the default roots.
QStringList presetWords() {
    return {AutoSetup,
            QStringLiteral("Varisten server"),
            QStringLiteral("Varisten client"),
            QStringLiteral("Vantorigo server"),
            QStringLiteral("Vantorigo client"),
            QStringLiteral("Vantorigo stand-alone"),
            QStringLiteral("Vantorigo Home"),
            Precedenti,
            Personalizzati};
}

// Gives \\SERVER without a trailing delimiter, so callers append a part that begins with a
// backslash.
QString schoolServerPath() {
    return QStringLiteral("\\\\") + SchoolServerName;
}

TFolderPreset fixedPreset(const QString& word) {
    using Shown = TModeSwitches::Shown;
    // The second value is the switch position: true for the server, false for the client.
    const TModeSwitches server{Shown::ServerClient, true};
    const TModeSwitches client{Shown::ServerClient, false};
    if (word == QLatin1String("Varisten server"))
        return {sameRoot(DefaultRoot), omVtScServer, server};
    if (word == QLatin1String("Varisten client")) {
        // A client shares the database and program roots with the server but keeps the contents
        // root on its own disk: \\SERVER\Varisten\, C:\Varisten\, \\SERVER\Varisten\.
        const QString shared = schoolServerPath() + QStringLiteral("\\Varisten\\");
        return {{shared, DefaultRoot, shared}, omVtScClient, client};
    }
    if (word == QLatin1String("Vantorigo server"))
        return {sameRoot(PublicRoot), omVtScServer, server};
    if (word == QLatin1String("Vantorigo client")) {
        const QString shared = schoolServerPath() + QStringLiteral("\\Public\\Vantorigo\\");
        return {{shared, PublicRoot, shared}, omVtScClient, client};
    }
    // The two desktop presets differ only in product folder, mode and switch position. The menu
    // word has a capital "Home" while the folder is "Vantorigo home", so the word cannot serve as
    // the folder name.
    const bool home = word == QLatin1String("Vantorigo Home");
    if (home || word == QLatin1String("Vantorigo stand-alone")) {
        const QString product = home ? QStringLiteral("Vantorigo home") : QStringLiteral("Vantorigo");
        const QString local = makerFolder(rkTools.GetNoRoamLocalAppDataPath(), product);
        // Database and program go to the user's own local data folder, the contents to the
        // documents folder common to all users.
        return {{local, makerFolder(rkTools.GetAllUsersComDocDataPath(), product), local},
                home ? omVtHome : omStandAlone,
                {Shown::HomeStandAlone, home}};
    }
    // The mode stays empty and the switch keeps its position, because a custom choice says nothing
    // about either.
    return {sameRoot(DefaultRoot), std::nullopt, {Shown::ServerClient, std::nullopt}};
}

QString withDelimiter(const QString& folder) {
    if (folder.endsWith(QLatin1Char('\\')) || folder.endsWith(QLatin1Char('/')))
        return folder;
    return folder + separatorOf(folder);
}

// The separator is taken from the completed root, so both ends match: "C:\Varisten\" with "Book"
// gives "C:\Varisten\Book\", and "/srv/vt" gives "/srv/vt/Book/".
QString subFolder(const QString& root, const QString& name) {
    const QString base = withDelimiter(root);
    return base + name + separatorOf(base);
}

// AutoPathConfig takes the first of these that exists, so the order decides which installation
// wins when there are several. A mode without a case gets an empty list, and the search then finds
// nothing.
QStringList autoPathCandidates(TOperateModes mode) {
    switch (mode) {
    case omStandAlone:
    case omVtHome:
    case omCustomHome:
        return {makerFolder(rkTools.GetNoRoamLocalAppDataPath(), QStringLiteral("Vantorigo home")),
                makerFolder(rkTools.GetRoamingUserAppDataPath(), QStringLiteral("Vantorigo home")), DefaultRoot};
    case omVtScServer:
        return {DefaultRoot, QStringLiteral("C:\\Vantorigo\\"), QStringLiteral("D:\\Varisten\\")};
    case omVtScClient:
    case omCustomScool:
        return {schoolServerPath() + QStringLiteral("\\Varisten\\"),
                schoolServerPath() + QStringLiteral("\\Vantorigo\\")};
    default:
        return {};
    }
}

bool folderExists(const QString& word) {
    return QFileInfo(platform::PathMap::resolve(platform::PathMap::toLocal(word))).isDir();
}

} // namespace folderconfig

void SyncPath(TOpzioni& opzioni) {
    if (OperateMode == omCustomKey)
        return;
    WriteLog({}, 5, QStringLiteral("TFormOpzioni.Param_EPathParamClick() > SyncPath: Make folder name by root names"));
    using folderconfig::subFolder;
    using folderconfig::withDelimiter;
    // The derived words are set with SetParameter, which announces nothing, so this cannot set off
    // the folder handler again. Folders edited by hand are overwritten, except the roots, which
    // are only read.
    TOptionGroup& paths = opzioni.Param_EPath;
    const QString rdb = withDelimiter(paths.GetParameter(QStringLiteral("PathRdbFolder")));
    const QString rdt = withDelimiter(paths.GetParameter(QStringLiteral("PathRdtFolder")));
    const QString rpr = withDelimiter(paths.GetParameter(QStringLiteral("PathRprFolder")));
    const std::pair<const char*, QString> derived[] = {
        {"PathMstFolder", rdt},
        {"PathAllFolder", subFolder(rdb, QStringLiteral("Schede"))},
        {"PathStuFolder", subFolder(rdb, QStringLiteral("Allievi"))},
        {"PathVrpFolder", subFolder(rpr, QStringLiteral("Program"))},
        {"PathSgnFolder", subFolder(rdt, QStringLiteral("Signal"))},
        {"PathFotFolder", subFolder(rdt, QStringLiteral("Photo"))},
        {"PathLibFolder", subFolder(rdt, QStringLiteral("Book"))},
        {"PathCrsFolder", subFolder(rdt, QStringLiteral("Cross"))},
        {"PathVidFolder", subFolder(rdt, QStringLiteral("Video"))},
        {"PathAudFolder", subFolder(rdt, QStringLiteral("Audio"))},
        {"PathHtmFolder", subFolder(rdt, QStringLiteral("Html"))},
        {"PathBakFolder", subFolder(rdt, QStringLiteral("Backup"))},
    };
    for (const auto& [name, value] : derived)
        paths.SetParameter(QLatin1String(name), value);

    // Must follow the loop above, since the values are read back from the group. Here the words as
    // typed become real folders through the path map; the group itself keeps the typed form.
    const std::pair<QString*, const char*> globals[] = {
        {&installPaths().PathRdb, "PathRdbFolder"}, {&installPaths().PathMst, "PathMstFolder"},
        {&installPaths().PathAll, "PathAllFolder"}, {&installPaths().PathStu, "PathStuFolder"},
        {&installPaths().PathVrp, "PathVrpFolder"}, {&installPaths().PathSgn, "PathSgnFolder"},
        {&installPaths().PathFot, "PathFotFolder"}, {&installPaths().PathLib, "PathLibFolder"},
        {&installPaths().PathCrs, "PathCrsFolder"}, {&installPaths().PathVid, "PathVidFolder"},
        {&installPaths().PathAud, "PathAudFolder"}, {&installPaths().PathHtm, "PathHtmFolder"},
        {&installPaths().PathBak, "PathBakFolder"},
    };
    for (const auto& [global, name] : globals)
        *global = platform::PathMap::folder(paths.GetParameter(QLatin1String(name)));
}
