// The command line of TOpzioni: custom launches, the import switch and the start from a stick.

#include "settings/CommandLine.h"

#include "core/InstallPaths.h"
#include "core/MessageService.h"
#include "core/StudentSession.h"
#include "settings/Opzioni.h"

#include "core/Globals.h"
#include "core/Log.h"
#include "platform/AppDirs.h"
#include "platform/PathMap.h"
#include "toolbox/TrkTools.h"

#include <QFileInfo>

using platform::PathMap;

// A null letter means the path map knows no drive for the folder, and C stands in for it. The
// result is a letter and a colon, the form LeggiParam compares with "C:".
QString exeDrive() {
    const QChar letter = PathMap::driveOf(platform::programFolder());
    return QString(letter.isNull() ? QChar('C') : letter) + QLatin1Char(':');
}

// The root of a drive is tested first; otherwise the last part of the folder the drive is mapped
// to could pass for the program folder's name.
QString exeFolderName() {
    const QString dir = platform::programFolder();
    const QChar letter = PathMap::driveOf(dir);
    if (!letter.isNull() && dir == PathMap::driveFolder(letter))
        return {};
    return TrkToolsText::ExtractLastDir(platform::programInFolder());
}

namespace {

// The name is appended directly, so root must already end with a delimiter.
QString resolvedSubFolder(const QString& root, const QString& name) {
    return PathMap::withTrailingSlash(PathMap::resolve(root + name));
}

// Text of the box that asks to start the program from the top of the stick.
QString rootFolderLine(const QString& drive) {
    return QStringLiteral("Cliccare sul programma \"%1\" nella directory radice<br>della chiavetta (%2), non questo "
                          "dentro una sottocartella.")
        .arg(QFileInfo(platform::executablePath()).fileName(), drive);
}

} // namespace

// Works in three stages: the first argument selects a custom launch or the import, the place the
// program runs from is checked against OperateMode, and the outcome is logged. True is returned
// only if result survives these checks. OperateMode belongs to the whole program and changes along
// the way, so it has to be looked at together with the return value.
bool TOpzioni::LeggiParam(QString& CodiceAllievo, QString& CAllievo, QString& NAllievo, QString& PAllievo,
                          TLinguaggioId LAllievo) {
    CodiceAllievo.clear();
    CAllievo.clear();
    NAllievo.clear();
    PAllievo.clear();
    bool result = false;

    const QStringList params = arguments();
    // Counts arguments from 1 and gives an empty string past the last one, so the comparisons and
    // log texts below need no check of the list's size.
    auto param = [&params](int n) { return n <= params.size() ? params.at(n - 1) : QString(); };
    const QString firstThree = param(1) + QLatin1Char(' ') + param(2) + QLatin1Char(' ') + param(3);
    const QString drive = exeDrive();
    const QString folder = exeFolderName();

    if (param(1) == QLatin1String("-rk2010")) {
        for (const QString& p : params.mid(1)) {
            // The three prefixes are three characters long, so "-c:12" leaves "12".
            const QString value = p.mid(3);
            if (p.startsWith(QLatin1String("-c:"))) {
                CodiceAllievo = value;
            } else if (p.startsWith(QLatin1String("-n:"))) {
                // The section sign splits the value: "-n:abc§def" gives CAllievo "ABC" and
                // NAllievo "DEF". Without the sign the whole value goes to NAllievo and CAllievo
                // is empty.
                const qsizetype mark = value.indexOf(QChar(0x00A7));
                CAllievo = mark < 0 ? QString() : value.left(mark).toUpper();
                NAllievo = (mark < 0 ? value : value.mid(mark + 1)).toUpper();
            } else if (p.startsWith(QLatin1String("-m:"))) {
                // A word other than these three leaves OperateMode as it was before the call.
                if (value == QLatin1String("omCustomKey"))
                    OperateMode = omCustomKey;
                else if (value == QLatin1String("omCustomScool"))
                    OperateMode = omCustomScool;
                else if (value == QLatin1String("omCustomHome"))
                    OperateMode = omCustomHome;
            }
        }
        // Provisional: the check of the program's place further down can still take it back.
        result = true;
    }

    if (param(1) == QLatin1String("-importVr")) {
        // Set before the hook runs, since PathVrp is where CaricaConfigVr looks for the earlier
        // configuration. The hook is optional, and this switch does not make result true.
        installPaths().PathVrp = PathMap::folder(QStringLiteral("C:\\Varisten\\program\\"));
        if (hooks.importEarlierConfig)
            hooks.importEarlierConfig();
    }

    // Declared out here because the log entry at the end prints it as well.
    QString riga3;
    if (OperateMode == omCustomKey) {
        installPaths().PathPrg = platform::executableDir();
        const QString homeContents =
            PathMap::folder(QStringLiteral("C:\\Users\\Public\\Documents\\Vudedeza ULMO\\Vantorigo home\\"));
        // The large contents may sit in the public home folder; when that folder does not exist
        // they are looked for beside the executable.
        const QString contents = QFileInfo(homeContents).isDir() ? homeContents : installPaths().PathPrg;

        int lingua = LAllievo;
        QString riga10, riga11;
        LeggiDatAllKey(PathMap::resolveFile(installPaths().PathPrg, QStringLiteral("Allievo.dat")), CodiceAllievo,
                       CAllievo, NAllievo, PAllievo, lingua, studentSession().ArgomentiKey,
                       studentSession().NumDomandeKey, riga3, riga10, riga11);
        // With "0" in riga3 this whole block is skipped, and the data paths and options stay as
        // they were.
        if (riga3 != QLatin1String("0")) {
            // The student's data stay beside the executable, while the media folders below follow
            // contents, which may be on another drive.
            installPaths().PathMst = installPaths().PathAll = installPaths().PathStu = installPaths().PathRdb =
                installPaths().PathPrg;
            installPaths().PathSgn = resolvedSubFolder(contents, QStringLiteral("Signal"));
            installPaths().PathFot = resolvedSubFolder(contents, QStringLiteral("Photo"));
            installPaths().PathLib = resolvedSubFolder(contents, QStringLiteral("Book"));
            installPaths().PathAud = resolvedSubFolder(contents, QStringLiteral("Audio"));
            installPaths().PathVid = resolvedSubFolder(contents, QStringLiteral("Video"));
            installPaths().PathCrs = resolvedSubFolder(contents, QStringLiteral("Cross"));

            // Options that go with the paths above. The Html and Backup folders are given to the
            // options alone; installPaths() is not changed for them here.
            const std::pair<const char*, QString> folders[] = {
                {"PathRdbFolder", installPaths().PathPrg},
                {"PathRprFolder", installPaths().PathPrg},
                {"PathMstFolder", installPaths().PathPrg},
                {"PathAllFolder", installPaths().PathPrg},
                {"PathStuFolder", installPaths().PathPrg},
                {"PathVrpFolder", installPaths().PathPrg},
                {"PathRdtFolder", contents},
                {"PathSgnFolder", installPaths().PathSgn},
                {"PathFotFolder", installPaths().PathFot},
                {"PathLibFolder", installPaths().PathLib},
                {"PathCrsFolder", installPaths().PathCrs},
                {"PathVidFolder", installPaths().PathVid},
                {"PathAudFolder", installPaths().PathAud},
                {"PathHtmFolder", resolvedSubFolder(contents, QStringLiteral("Html"))},
                {"PathBakFolder", resolvedSubFolder(contents, QStringLiteral("Backup"))},
            };
            for (const auto& [name, value] : folders)
                Param_EPath.SetParameter(QLatin1String(name), value);

            Param_EDisplay.SetParameter(QStringLiteral("PEnableMenuInterno"), QStringLiteral("Disabilitata"));
            Param_EBase.SetParameter(QStringLiteral("PStartAutorun"), QStringLiteral("Disabilitata"));
            Param_EBase.SetParameter(QStringLiteral("PLoginSrvPopup"), QStringLiteral("Disabilitato"));
            Param_EBase.SetParameter(QStringLiteral("PVisualizzaAiuto"), QStringLiteral("Abilitato"));
            Param_EBakUpd.SetParameter(QStringLiteral("PEnableAutoBackup"), QStringLiteral("Disabilitato"));
            Param_EBakUpd.SetParameter(QStringLiteral("PEnableAutoUpdate"), QStringLiteral("Disabilitato"));
            NomeAutoscuola = riga10;

            OperateMode = omCustomKey;
            // Writes the options, so it has to come after the folders, the switches and
            // NomeAutoscuola have been set.
            RW_Opzioni(ofmWrite, QStringLiteral("TFormOpzioni.LeggiParam"));
            // A custom key launch counts only from a drive other than the system disk. From "C:"
            // result turns false while OperateMode stays omCustomKey, which leads to the log entry
            // and omUdefined at the end.
            result = drive != QLatin1String("C:");
            // Started without the switch, the program asks to be launched from the top of the
            // stick. Moving OperateMode to omNoMessage also keeps the last check from logging a
            // second complaint and overwriting it with omUdefined.
            if (param(1) != QLatin1String("-rk2010")) {
                messages().vTShowMessage(nullptr,
                                         {rootFolderLine(drive), QStringLiteral("Exe drive: ") + drive +
                                                                     QStringLiteral("<br>Exe folder: ") + folder});
                OperateMode = omNoMessage;
                result = false;
            }
        }
    } else if (folder.compare(QLatin1String("program"), Qt::CaseInsensitive) != 0) {
        // Outside the custom key mode the program folder must be called "program", in any case of
        // letters. The details are put together before OperateMode is reset, so the log shows the
        // mode that was refused.
        const QString details = QStringLiteral(" - OperateMode: ") + enumName(OperateMode) +
                                QStringLiteral(" - Parametri: ") + firstThree + QStringLiteral(" - Exe drive: ") +
                                drive + QStringLiteral(" - Exe folder: ") + folder;
        WriteLog({}, 2, QStringLiteral("TFormOpzioni.LeggiParam() > Path di esecuzione non conforme.") + details);
        OperateMode = omUdefined;
        // On the system disk the refusal is only logged and the mode stays omUdefined; on another
        // drive the user is told as well and the mode becomes omNoMessage.
        if (drive != QLatin1String("C:")) {
            QString technical = details;
            technical.replace(QStringLiteral(" - "), QStringLiteral("<br>"));
            messages().vTShowMessage(nullptr, {rootFolderLine(drive),
                                               QStringLiteral("TFormOpzioni.LeggiParam() - No CustomKey") + technical});
            OperateMode = omNoMessage;
        }
        result = false;
    }

    if (result) {
        WriteLog({}, 5,
                 QStringLiteral("TFormOpzioni.LeggiParam() - paramSTR(1) -> Ok -> OperateMode: ") +
                     enumName(OperateMode));
        return true;
    }
    if (OperateMode == omCustomKey) {
        WriteLog({}, 2,
                 QStringLiteral("TFormOpzioni.LeggiParam() > Modalità d'uso CustomKey non conforme. - OperateMode: ") +
                     enumName(OperateMode) + QStringLiteral(" - ResultDatAllKey: ") + riga3 +
                     QStringLiteral(" - Parametri: ") + firstThree + QStringLiteral(" - PathMst: ") +
                     installPaths().PathMst + QStringLiteral(" - Exe drive: ") + drive +
                     QStringLiteral(" - Exe folder: ") + folder);
        OperateMode = omUdefined;
    }
    // False is also the answer for a plain start from the "program" folder without "-rk2010";
    // OperateMode is then unchanged, so false alone does not mean a refusal.
    return false;
}
