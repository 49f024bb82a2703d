#include "support/ModalDialog.h"
#include "support/TestEnvironment.h"
#include "toolbox/ui/WindowTools.h"
#include "widgets/FileDialogs.h"
#include "widgets/PasswordPrompt.h"

#include <QDialog>
#include <QGuiApplication>
#include <QScreen>
#include <QTest>
#include <QWidget>

#include <cstdlib>
#include <functional>

#include <gtest/gtest.h>

namespace {

struct PlacementCase {
    const char* dialog;
    bool owned; // opened over the window, or with no window (then over the screen)
    std::function<void(QWidget* owner, const QString& folder)> open;
};

// Where the dialog the program opens stands while it waits for an answer; it is then cancelled.
QRect shownDialogGeometry(const std::function<void()>& open) {
    QRect shown;
    lookAtModalDialog(open, [&](QDialog* dialog) { shown = dialog->geometry(); });
    return shown;
}

// On a display with no window manager Qt puts a dialog 10 pixels left of and 40 above the middle of
// its window; the program places its dialogs itself.
TEST(DialogPlacementTest, EveryDialogTheProgramOpensStandsInTheMiddleOfItsWindow) {
    TestFolder folder;
    QWidget owner;
    owner.setGeometry(90, 50, 620, 500);
    owner.show();
    const PlacementCase cases[] = {
        {"password prompt", true,
         [](QWidget* window, const QString&) { EXPECT_FALSE(askPassword(window, "Password", "Password:")); }},
        {"folder chooser", true,
         [](QWidget*, const QString& start) { EXPECT_TRUE(windowTools.GetFolderDialog("Cartella", start).isEmpty()); }},
        {"file dialog", true,
         [](QWidget* window, const QString& start) {
             EXPECT_TRUE(chooseFile(window, {false, "Apri", start, {}, {}, {}}).isEmpty());
         }},
        {"file dialog with no window", false,
         [](QWidget*, const QString& start) {
             EXPECT_TRUE(chooseFile(nullptr, {true, "Salva", start, "a.vtb", "vtb", "Backup (*.vtb)"}).isEmpty());
         }},
    };
    const QRect screen = QGuiApplication::primaryScreen()->geometry();
    for (const PlacementCase& c : cases) {
        SCOPED_TRACE(c.dialog);
        // The folder chooser belongs to the active window.
        owner.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&owner));
        const QRect shown = shownDialogGeometry([&] { c.open(&owner, folder.path()); });
        ASSERT_TRUE(shown.isValid());
        const QPoint middle = c.owned ? owner.geometry().center() : screen.center();
        const QPoint off = shown.center() - middle;
        EXPECT_LE(std::abs(off.y()), 1) << "dialog at " << shown.x() << "," << shown.y();
        EXPECT_LE(std::abs(off.x()), 1) << "dialog at " << shown.x() << "," << shown.y();
    }
}

} // namespace
