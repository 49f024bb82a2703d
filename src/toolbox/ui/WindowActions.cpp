/*
 * Runs file transfers behind a cancellable progress window, asks for a folder, and closes or
 * raises windows. File operations and the folder dialog take the active window as owner and
 * convert paths with localPath before use. Failed transfers and a forced end of the program are
 * written to the log.
 */
#include "toolbox/ui/WindowActions.h"

#include "core/LocalPath.h"
#include "core/Log.h"
#include "platform/PathMap.h"
#include "platform/Processes.h"
#include "toolbox/FileTransfer.h"
#include "widgets/DialogPlacement.h"

#include <QApplication>
#include <QFileDialog>
#include <QFileInfo>
#include <QPointer>
#include <QProgressDialog>
#include <QWidget>

bool WindowActions::FileOperation(const QString& Origine, const QString& Destino, int Mode) {
    // Copy is the starting choice, so mode 2 and unknown modes need no case of their own.
    FileTransfer::Kind kind = FileTransfer::Kind::Copy;
    QString caption = QStringLiteral("Copia dei files in corso...");
    switch (Mode) {
    case 1:
        kind = FileTransfer::Kind::Move;
        caption = QStringLiteral("Trasferimento dei files in corso...");
        break;
    case 3:
        kind = FileTransfer::Kind::Delete;
        caption = QStringLiteral("Cancellazione files in corso...");
        break;
    case 4:
        kind = FileTransfer::Kind::Rename;
        caption = QStringLiteral("Rinomina files in corso...");
        break;
    default:
        break;
    }
    FileTransfer transfer(kind, localPath(Origine), localPath(Destino));
    transfer.setUndoable(true);
    // The window appears only when the work lasts long enough to need it.
    QWidget* owner = QApplication::activeWindow();
    // A range of 0 to 0 shows a busy bar until the first progress report brings a total.
    QProgressDialog progress(caption, QStringLiteral("Annulla"), 0, 0, owner);
    progress.setWindowModality(Qt::WindowModal);
    centreDialog(&progress, owner);
    progress.setMinimumDuration(1000);
    transfer.setProgress([&progress](int done, int total) {
        progress.setMaximum(total);
        // For a window-modal progress dialog setValue() also handles events, which lets a click on
        // "Annulla" arrive before wasCanceled() is asked. Returning false tells the transfer to
        // stop.
        progress.setValue(done);
        return !progress.wasCanceled();
    });
    const bool done = transfer.run();
    if (!done)
        WriteLog(QString(), 2,
                 QStringLiteral("UrkUtils/FileOperation() > Errore: %1 - Origine: %2 - Destinazione: %3 - Modo: %4")
                     .arg(transfer.errorString(), Origine, Destino)
                     .arg(Mode));
    return done;
}

QString WindowActions::GetFolderDialog(const QString& Titolo, const QString& DirStart) {
    QWidget* owner = QApplication::activeWindow();
    QFileDialog dialog(owner, Titolo, localPath(DirStart));
    dialog.setFileMode(QFileDialog::Directory);
    dialog.setOption(QFileDialog::ShowDirsOnly);
    centreDialog(&dialog, owner);
    // The list is tested as well, because constFirst() needs at least one entry.
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return QString();
    return platform::PathMap::withTrailingSlash(dialog.selectedFiles().constFirst());
}

void WindowActions::KillProcess(QWidget* window) {
    QPointer<QWidget> guarded(window);
    // The order matters: close() can delete the window, so the guarded pointer is tested again
    // before isVisible(). The process ends only for a window that refused to close and is still
    // visible; a null, closed, deleted or hidden one just returns.
    if (!guarded || guarded->close() || !guarded || !guarded->isVisible())
        return;
    // Logged first, since the process does not outlive the next call.
    WriteLog(QString(), 2, QStringLiteral("UrkUtils/KillProcess() > La finestra non si chiude: fine del programma"));
    platform::processes().endOwnProcess(0);
}

bool WindowActions::ForceForegroundWindow(QWidget* Wnd) {
    if (!Wnd)
        return false;
    if (Wnd->isMinimized())
        Wnd->showNormal();
    if (Wnd->isActiveWindow())
        return true;
    Wnd->raise();
    Wnd->activateWindow();
    // Activation is only a request to the window system; pending events are handled so that its
    // outcome can show in the answer below, which may still be false.
    QCoreApplication::processEvents();
    return Wnd->isActiveWindow();
}

