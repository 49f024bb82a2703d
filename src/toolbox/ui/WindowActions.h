#pragma once

#include <QString>

#include <functional>

class QWidget;

// The toolbox's file and process routines that need a window: the folder dialog, a file operation
// with its progress window, closing or raising a window and the exit into an installer.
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

    // Ends the program the normal way and then starts the installer, so that the installer finds
    // the desktop put back and the program's files closed. An installer that is not a plain file
    // is refused with a message and the program goes on.
    void EsciEdInstalla(const QString& FileDaInstallare);
    // The program's normal end (student saved, desktop put back, ">STOP:" logged, event loops
    // told to leave), lent by the login window; without it the process ends at once.
    void SetProgramEnd(std::function<void()> end) { m_programEnd = std::move(end); }

private:
    std::function<void()> m_programEnd;
};
