/*
 * Builds the style sheet of the program's plain controls from string literals and sets it on the
 * application object. The push button rules stand in a string of their own; the full sheet starts
 * with that string and adds menus, tool tips and progress bars, so a window using the button rules
 * alone gets the same buttons.
 */
#include "widgets/ProgramLook.h"

#include <QApplication>

// The colours of the message boxes: normal, hover, focused, pressed and disabled buttons, with the
// caption's dark green as the edge. Sizes and fonts stay each window's own.
QString programButtonStyleSheet() {
    // The state rules weigh the same, so the later one wins: a focused button under the mouse
    // shows the hover colour. A checked one being pressed turns white but keeps its orange edge,
    // as the pressed rule sets only the background.
    return QStringLiteral("QPushButton { color: black; border: 1px solid #44573c; border-radius: 7px;"
                          " background: qlineargradient(x1:0, y1:0, x2:0, y2:1, stop:0 #e0f1cf, stop:1 #ccddbf); }"
                          "QPushButton:focus { background: #b0caa4; }"
                          "QPushButton:hover { background: #e0f1cf; }"
                          "QPushButton:checked { background: #ffe29f; border: 2px solid #e47b07; }"
                          "QPushButton:pressed { background: white; }"
                          "QPushButton:disabled { background: #a3a79e; color: #5a5a5a; }");
}

QString programStyleSheet() {
    return programButtonStyleSheet() +
           QStringLiteral("QMenu { background: #f7fbf8; border: 1px solid #8fae98; padding: 6px 0; }"
                          "QMenu::item { padding: 7px 28px; color: #1f4d31; }"
                          "QMenu::item:selected { background: #ccddbf; }"
                          "QMenu::item:disabled { color: #a3a79e; }"
                          "QMenu::separator { height: 1px; background: #c3d6c9; margin: 4px 10px; }"
                          "QToolTip { background: #f7fbf8; color: #1f4d31; border: 1px solid #8fae98; padding: 3px; }"
                          "QProgressBar { background: white; border: 1px solid #8fae98; border-radius: 3px; }"
                          "QProgressBar::chunk { background: #6c9a4f; border-radius: 2px; }");
}

void applyProgramLook() {
    // Without an application object the call does nothing.
    if (qApp)
        qApp->setStyleSheet(programStyleSheet());
}
