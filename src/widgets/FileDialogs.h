#pragma once

#include <QString>

#include <functional>

class QWidget;

// The program's dialogs that ask for a file to write or to open. A test puts its
// own answer in their place, so that a flow with a file dialog runs without anybody.
struct FileDialogRequest {
    bool save = false; // a name to write; otherwise an existing file to open
    QString title;
    QString folder;
    QString proposedName;  // preselected file name, in the folder
    QString defaultSuffix; // "vtb"
    QString filter;        // "Backup (*.vtb)"
};

// The chosen file with its full path, empty when the dialog was cancelled.
QString chooseFile(QWidget* parent, const FileDialogRequest& request);

// Tests: every dialog answers through `answer` until it is set back to empty.
void setFileDialogAnswer(std::function<QString(const FileDialogRequest&)> answer);
