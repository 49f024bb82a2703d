#pragma once

#include <QString>
#include <QStringList>

#include <array>

class TJfPkgImages;

// The page-import tool of the textbook viewer (shown in debug state 2 only): the pages of one
// manual, "Pag<n>.jpg" in its source folder, become that manual's book package in PathLib.
// The source folders lie below the root named by VANTORIGO_BOOK_SOURCE.
namespace bookimport {

struct Manual {
    const char* pulsante; // the button's object name
    const char* didascalia;
    const char* parola;   // the manual's word in the texts
    const char* cartella; // the source folder's name
    int pagine;           // page Ids tried: 0 .. pagine - 1
    const char* pacchetto;
};

const std::array<Manual, 5>& manuals();

// The manual's source folder, with a trailing "/"; empty while VANTORIGO_BOOK_SOURCE is unset.
QString sourceFolder(const Manual& manual);
QString confirmText(const Manual& manual, const QString& pathLib);

struct Outcome {
    int importate = 0;
    int nelPacchetto = 0;
    bool salvato = false;
    QString errore;      // why the package was not saved
    QStringList skipped; // the files by a page's name that could not be read or decoded
};

// Reads the pages that exist and decode as pictures, in increasing order, and saves them as the
// manual's package; the file and `book` stay as they were when no page was read or the save
// failed. On success `book` holds the new pages.
Outcome importa(const Manual& manual, const QString& source, const QString& pathLib, TJfPkgImages& book);
// The lines of the box that reports the outcome; the pages skipped, by file name, on the last.
QStringList reportLines(const Manual& manual, const Outcome& outcome, const QString& pathLib);

} // namespace bookimport
