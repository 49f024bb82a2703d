#pragma once

class QPushButton;
class QString;
class QWidget;

// Lays out a window whose contents are still to come: its title, a line that tells the student so
// and an "Uscita" button; Esc closes it too. Returns the button.
QPushButton* buildPlaceholderPage(QWidget* window, const QString& title);

// Shows such a window modally, in the middle of the screen.
void showPlaceholderModal(QWidget* window);
