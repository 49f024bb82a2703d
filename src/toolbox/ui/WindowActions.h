#pragma once

#include <QString>


class QWidget;

// The toolbox's file and process routines that need a window: the folder dialog, a file operation
// with its progress window, closing or raising a window.
class WindowActions {
public:
    // Mode 1 move, 2 copy, 3 delete (to the wastebasket), 4 rename, other copy; a progress
    // window shows when it takes long and may cancel it.
    bool FileOperation(const QString& Origine, const QString& Destino, int Mode);
    // The chosen folder with a trailing "/"; empty when cancelled.
    QString GetFolderDialog(const QString& Titolo, const QString& DirStart);
    // Closes the window; when it refuses to close, ends this process.
    void KillProcess(QWidget* window);
    bool ForceForegroundWindow(QWidget* Wnd);
};
