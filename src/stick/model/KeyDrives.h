#pragma once

#include "platform/Drives.h"

#include <QList>
#include <QString>

#include <functional>
#include <optional>

// One item of the stick window's drive list: "E:" and its volume name ("USB Key" without one,
// "Non pronto" when its sizes cannot be read). The first item is always empty: "Nessuna unità".
struct TVoceDrive {
    QString caption;
    QString info;
    QString mountFolder;
};

// The removable drives of the stick window without its widgets: the list, the letters the sticks
// go by, and ejecting, formatting and clearing the selected one. Every action asks the drive
// facility again, so a stick pulled out meanwhile is refused, never acted on.
class TKeyDrives {
public:
    // Fills `voci` (highest letter first); the selection stays while its drive is listed and
    // ready, else becomes the highest ready one. The number of drives.
    int CaricaListaDrives();
    QList<TVoceDrive> voci;
    QString selezionata; // caption of the selected item; empty: none
    // The list again after a stick came or went: a stick just plugged in becomes the selection,
    // else the selection stays while its stick is still ready.
    int AggiornaLista();

    bool DrivePronto(const QString& unita) const;
    bool DriveSelezionatoPronto() const { return DrivePronto(selezionata); }
    // The mount folder of a listed drive ("E:" or "E:\"); empty when not listed.
    QString cartella(const QString& unita) const;

    // Up to four attempts, `intervalloEspulsioneMs` apart with events running; the outcome goes to
    // LbSpKeyDrv.
    bool EspelliDrive(const QString& unita);
    // Formats only a listed, ready removable USB drive that holds none of the program's or the
    // system's folders, once `conferma` said yes; the outcome goes to LbSpKeyDrv.
    bool FormattaDrive(const QString& unita, const std::function<bool()>& conferma);
    // Removes the program's folder and start files from a listed stick. When the stick carries a
    // readable student archive, `conferma` (the code as text) must say yes first.
    bool PulisciChiavetta(const QString& unita, const std::function<bool(const QString& codice)>& conferma);
    // The code of the student archive "Vantorigo/VTKnnnn.RKD" on the stick that loads with records.
    static QString archivioAllievoSu(const QString& mountFolder);
    // The stick carries answers of student `codice`: practice or exam answers in his archive
    // "Vantorigo/VTKnnnn.RKD", or sheets in his history "Vantorigo/STKnnnn.RKD".
    static bool risposteAllievoSu(const QString& mountFolder, int codice);

    // In safe mode ejects and formats are only recorded: the texts then say so.
    static bool SoloRegistrate();

    QString LbSpKeyDrv;
    int intervalloEspulsioneMs = 1000;

private:
    std::optional<platform::RemovableVolume> volume(const QString& unita) const;
};
