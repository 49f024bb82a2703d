#pragma once

#include <QLocale>

// The program speaks Italian to the teacher and to a logged-in student the language of his
// interface (IdLingua: 0 Italian, 1 French, 2 German, 3 English), whatever language the desktop is
// set to.

// The language of the interface IdLingua; Italian for any other value.
QLocale::Language interfaceLanguage(int idLingua);

// Dates, month and day names and numbers in Italian: the program's own formats, which the stored
// files' dates are written and read in.
void useItalianFormats();

// Qt's own texts (the file dialogs, the buttons of its standard boxes, the menus of text fields) in
// the interface language IdLingua; Italian for any other value. False when the texts of that
// language are not installed: Qt then speaks English.
bool useQtTexts(int idLingua);
