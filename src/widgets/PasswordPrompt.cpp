/*
 * Runs a modal input dialog with masked echo, centred by the parent's window when there is one.
 */
#include "widgets/PasswordPrompt.h"

#include "widgets/DialogPlacement.h"

#include <QInputDialog>
#include <QLineEdit>

std::optional<QString> askPassword(QWidget* parent, const QString& title, const QString& prompt) {
    QInputDialog dialog(parent);
    dialog.setWindowTitle(title);
    dialog.setLabelText(prompt);
    dialog.setTextEchoMode(QLineEdit::Password);
    centreDialog(&dialog, parent ? parent->window() : nullptr);
    if (dialog.exec() != QDialog::Accepted)
        return std::nullopt;
    // An accepted empty field gives an empty string, which differs from the nullopt of a cancel.
    return dialog.textValue();
}
