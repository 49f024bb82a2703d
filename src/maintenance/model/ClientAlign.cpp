#include "maintenance/model/ClientAlign.h"

#include "core/Globals.h"
#include "core/InstallPaths.h"
#include "core/Log.h"
#include "core/MessageService.h"
#include "maintenance/model/Update.h"
#include "platform/InstallerPackage.h"
#include "toolbox/TrkTools.h"
#include "toolbox/ui/WindowTools.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

TClientAlign::Files TClientAlign::filesOnServer() {
    Files files;
    files.serverExe = installPaths().PathVrp + QFileInfo(QCoreApplication::applicationFilePath()).fileName();
    quint16 v1 = 0, v2 = 0, v3 = 0, v4 = 0;
    if (QFileInfo(files.serverExe).isFile())
        files.serverBuild = rkTools.GetBuildInfoV(files.serverExe, v1, v2, v3, v4);
    if (!files.serverBuild.isEmpty())
        files.installerName = platform::installerFileName(files.serverBuild);
    files.installer = installPaths().PathRdb + QStringLiteral("Backup/") + files.installerName;
    return files;
}

QString TClientAlign::privateCopy(const QString& installer, QString& motivo) {
    QTemporaryDir cartella(QDir::tempPath() + QStringLiteral("/vantorigo-update-XXXXXX"));
    if (!cartella.isValid()) {
        motivo = cartella.errorString();
        return {};
    }
    // The installer runs after the program has ended: its folder stays.
    cartella.setAutoRemove(false);
    const QString copia = cartella.filePath(QFileInfo(installer).fileName());
    if (!QFile::copy(installer, copia) ||
        !QFile::copy(installer + QStringLiteral(".sig"), copia + QStringLiteral(".sig"))) {
        motivo = QStringLiteral("copia non riuscita in ") + cartella.path();
        QDir(cartella.path()).removeRecursively();
        return {};
    }
    if (!TrkUpdate::FirmaValida(copia, motivo)) {
        QDir(cartella.path()).removeRecursively();
        return {};
    }
    return copia;
}

bool TClientAlign::TestAlignServer(bool Execute, bool& ClientUpdNotify) {
    if (OperateMode != omVtScClient)
        return false;
    const Files files = filesOnServer();
    QString motivo;
    const bool diverso = !files.serverBuild.isEmpty() && files.serverBuild != TrkUpdate::BuildProgramma();
    if (!diverso || !QFileInfo(files.installer).isFile() || !TrkUpdate::FirmaValida(files.installer, motivo)) {
        if (!motivo.isEmpty())
            WriteLog({}, 2,
                     QStringLiteral("TFormOpzioni.TestAlignServer() > Installazione non firmata, ignorata - "
                                    "ServerUpdFile: ") +
                         files.installer + QStringLiteral(" - ") + motivo);
        AppOperation = opNone;
        return false;
    }
    if (Execute) {
        AppOperation = opUpdate;
        if (messages().DialogQuery(hooks.messageSender, pmaLeft,
                                   {QStringLiteral("Sicronizzazione client/server"),
                                    QString::fromUtf8("È stato rilevato l'aggiornamento sul server: ") +
                                        QLatin1Char('"') + files.installerName + QLatin1Char('"'),
                                    QStringLiteral("Si desidera procedere con l'installazione?"),
                                    QStringLiteral("TFormOpzioni.TestAllignServer()")}) == MessageService::mrOk) {
            const QString copia = privateCopy(files.installer, motivo);
            if (!copia.isEmpty()) {
                windowTools.EsciEdInstalla(copia);
            } else {
                const QString dettaglio = QStringLiteral("FileUpgrade: ") + files.installerName +
                                          QStringLiteral(" - FileExeServer: ") + files.serverExe +
                                          QStringLiteral(" - ServerUpdFile: ") + files.installer +
                                          QStringLiteral(" - Eccezione: ") + motivo;
                WriteLog({}, 2,
                         QStringLiteral("TFormOpzioni.TestAlignServer() > Errore di apertura della finestra "
                                        "risultati. - ") +
                             dettaglio);
                messages().vTShowMessage(hooks.messageSender,
                                         {QString::fromUtf8("È avvenuto un errore durante la verifica di eventuali "
                                                            "aggiornamenti sul server."),
                                          QStringLiteral("[TFormOpzioni.TestAllignServer()] - ") + dettaglio});
            }
        }
        AppOperation = opNone;
        return true;
    }
    if (hooks.windowShown && hooks.windowShown() && !ClientUpdNotify) {
        const QString pulsante = hooks.buttonCaption ? hooks.buttonCaption() : QString();
        if (hooks.balloon)
            hooks.balloon(QPoint(130, 235), QStringLiteral("Vantorigo client update"),
                          QString::fromUtf8("È stato rilevato un aggiornamento sul server, premendo il tasto ") +
                              QLatin1Char('"') + pulsante + QLatin1Char('"') + QStringLiteral(" si potrà installare."),
                          3500);
        ClientUpdNotify = true;
    }
    AppOperation = opNone;
    return true;
}
