/*
 * Lets a client station find a newer build on its server and offers to install it. filesOnServer
 * derives the installer's path from the server's build; TestAlignServer then requires a newer
 * build, an existing installer and a valid signature. With Execute it copies the installer, asks
 * and installs; without it, a balloon points to the button. True means that a suitable installer
 * was found, not that it was installed. After the mode test, each return leaves AppOperation at
 * opNone.
 */
#include "maintenance/model/ClientAlign.h"

#include "core/Globals.h"
#include "core/InstallPaths.h"
#include "core/Log.h"
#include "core/MessageService.h"
#include "maintenance/model/Update.h"
#include "maintenance/model/UpdatePage.h"
#include "platform/BuildMarker.h"
#include "platform/InstallerCopies.h"
#include "platform/InstallerPackage.h"
#include "toolbox/TrkTools.h"

#include <QCoreApplication>
#include <QFileInfo>

TClientAlign::Files TClientAlign::filesOnServer() {
    Files files;
    // An installed server names its build in its folder; an older one ran a copy of itself there.
    files.serverExe = installPaths().PathVrp + platform::stationBuildFileName();
    // The fallback looks in the same folder for a program with the file name of the one running
    // here.
    if (!QFileInfo(files.serverExe).isFile())
        files.serverExe = installPaths().PathVrp + QFileInfo(QCoreApplication::applicationFilePath()).fileName();
    quint16 v1 = 0, v2 = 0, v3 = 0, v4 = 0;
    if (QFileInfo(files.serverExe).isFile())
        files.serverBuild = rkTools.GetBuildInfoV(files.serverExe, v1, v2, v3, v4);
    // With no build found, installerName stays empty and installer ends as a folder path, which
    // the isFile test in TestAlignServer turns down.
    if (!files.serverBuild.isEmpty())
        files.installerName = platform::installerFileName(files.serverBuild);
    files.installer = installPaths().PathRdb + QStringLiteral("Backup/") + files.installerName;
    return files;
}

bool TClientAlign::TestAlignServer(bool Execute, bool& ClientUpdNotify) {
    // Other modes leave here before the server's folders are looked at or AppOperation is changed.
    if (OperateMode != omVtScClient)
        return false;
    const Files files = filesOnServer();
    const QString propria = TrkUpdate::BuildProgramma();
    const bool piuRecente = isNewerBuild(files.serverBuild, propria);
    QString motivo;
    // The order matters for the log: FirmaValida runs last, so motivo can be filled only for an
    // existing installer of a newer build. The branches below use it to tell an unsigned installer
    // from one that is not newer.
    if (!piuRecente || !QFileInfo(files.installer).isFile() || !TrkUpdate::FirmaValida(files.installer, motivo)) {
        if (!motivo.isEmpty())
            WriteLog({}, 2,
                     QStringLiteral("TFormOpzioni.TestAlignServer() > Installazione non firmata, ignorata - "
                                    "ServerUpdFile: ") +
                         files.installer + QStringLiteral(" - ") + motivo);
        else if (!piuRecente && !files.serverBuild.isEmpty() && files.serverBuild != propria &&
                 QFileInfo(files.installer).isFile() && m_olderLogged != files.installer) {
            // Once per installer: the idle work asks again and again.
            m_olderLogged = files.installer;
            WriteLog({}, 2,
                     QStringLiteral("TFormOpzioni.TestAlignServer() > Installazione del server non più recente di "
                                    "questa postazione, ignorata - ServerUpdFile: ") +
                         files.installer + QStringLiteral(" - Versione client: ") + propria);
        }
        AppOperation = opNone;
        return false;
    }
    if (Execute) {
        // Marks the program busy while the copy is made and the question is open; without a hook
        // of its own, AutoBackup declines during that time.
        AppOperation = opUpdate;
        // Copied and verified before the question: whatever another station puts in the shared
        // folder while the teacher reads it is not what starts.
        const QString copia = TrkUpdate::CopiaVerificata(files.installer, motivo);
        // An empty path is the sign that no verified copy could be made; motivo then supplies the
        // reason for the log and the message.
        if (copia.isEmpty()) {
            const QString dettaglio = QStringLiteral("FileUpgrade: ") + files.installerName +
                                      QStringLiteral(" - FileExeServer: ") + files.serverExe +
                                      QStringLiteral(" - ServerUpdFile: ") + files.installer +
                                      QStringLiteral(" - Eccezione: ") + motivo;
            WriteLog(
                {}, 2,
                QStringLiteral("TFormOpzioni.TestAlignServer() > Errore di apertura della finestra risultati. - ") +
                    dettaglio);
            messages().vTShowMessage(hooks.messageSender,
                                     {QString::fromUtf8("È avvenuto un errore durante la verifica di eventuali "
                                                        "aggiornamenti sul server."),
                                      QStringLiteral("[TFormOpzioni.TestAllignServer()] - ") + dettaglio});
        } else if (messages().DialogQuery(hooks.messageSender, pmaLeft,
                                          {QStringLiteral("Sicronizzazione client/server"),
                                           QString::fromUtf8("È stato rilevato l'aggiornamento sul server: ") +
                                               QLatin1Char('"') + files.installerName + QLatin1Char('"'),
                                           QStringLiteral("Si desidera procedere con l'installazione?"),
                                           QStringLiteral("TFormOpzioni.TestAllignServer()")}) ==
                   MessageService::mrOk) {
            TrkUpdate::Installa(copia);
        } else {
            // A refused copy is removed at once, so that repeated refusals do not leave installers
            // behind.
            platform::removeInstallerCopy(copia);
        }
        AppOperation = opNone;
        return true;
    }
    // ClientUpdNotify belongs to the caller and holds the notice to one: later calls still return
    // true but stay silent. While the window is hidden it is not set, so the notice waits until
    // the window shows.
    if (hooks.windowShown && hooks.windowShown() && !ClientUpdNotify) {
        const QString pulsante = hooks.buttonCaption ? hooks.buttonCaption() : QString();
        if (hooks.balloon)
            hooks.balloon(QPoint(130, 235), QStringLiteral("Vantorigo client update"),
                          QString::fromUtf8("È stato rilevato un aggiornamento sul server, premendo il tasto ") +
                              QLatin1Char('"') + pulsante + QLatin1Char('"') + QStringLiteral(" si potrà installare."),
                          3500);
        // Set even when no balloon hook is present, so it records the first pass with the window
        // shown rather than a balloon seen.
        ClientUpdNotify = true;
    }
    AppOperation = opNone;
    return true;
}
