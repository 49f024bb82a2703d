/*
 * Asks for one file through a dialog set up from the request, unless an answer function is
 * installed: then chooseFile() returns that function's result and builds no dialog. The function
 * is held in one static that setFileDialogAnswer() replaces.
 */
#include "widgets/FileDialogs.h"

#include "widgets/DialogPlacement.h"
#include "widgets/FileListDetails.h"

#include <QDir>
#include <QFileDialog>
#include <QHeaderView>
#include <QTreeView>

namespace {
std::function<QString(const FileDialogRequest&)>& scriptedAnswer() {
    static std::function<QString(const FileDialogRequest&)> answer;
    return answer;
}
} // namespace

void setFileDialogAnswer(std::function<QString(const FileDialogRequest&)> answer) {
    scriptedAnswer() = std::move(answer);
}

QString chooseFile(QWidget* parent, const FileDialogRequest& request) {
    if (scriptedAnswer())
        return scriptedAnswer()(request);
    QFileDialog dialog(parent, request.title, request.folder, request.filter);
    dialog.setProxyModel(new FileListDetails(&dialog));
    // Every column of the list whole, the name taking what is left.
    dialog.resize(860, 480);
    if (auto* list = dialog.findChild<QTreeView*>()) {
        list->header()->setSectionResizeMode(QHeaderView::ResizeToContents);
        // Must follow the call above, which sets the mode of every column, this one included.
        list->header()->setSectionResizeMode(0, QHeaderView::Stretch);
    }
    dialog.setAcceptMode(request.save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
    // Saving may name a file that does not exist yet; opening may not.
    dialog.setFileMode(request.save ? QFileDialog::AnyFile : QFileDialog::ExistingFile);
    dialog.setDefaultSuffix(request.defaultSuffix);
    if (!request.proposedName.isEmpty())
        dialog.selectFile(QDir(request.folder).filePath(request.proposedName));
    centreDialog(&dialog, parent ? parent->window() : nullptr);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return {};
    return dialog.selectedFiles().constFirst();
}
