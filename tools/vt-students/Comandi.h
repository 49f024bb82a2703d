#pragma once

#include "students/DettaglioAllievo.h"

#include <QMap>
#include <QString>
#include <QTextStream>

// The detail values given on the command line, by option name ("cognome", "nome" ...).
using ValoriDettaglio = QMap<QString, QString>;

// The option names the detail takes, with their meaning for the usage text.
const QList<QPair<QString, QString>>& opzioniDettaglio();

// Each command prints what it did to `out` and its failures to `err`; the result is the exit code.
int elencaAllievi(const QString& fileAllievi, QTextStream& out, QTextStream& err);
int aggiungiAllievo(const QString& albero, const ValoriDettaglio& valori, QTextStream& out, QTextStream& err);
int modificaAllievo(const QString& albero, const QString& codice, const ValoriDettaglio& valori, QTextStream& out,
                    QTextStream& err);
int eliminaAllievo(const QString& albero, const QString& codice, QTextStream& out, QTextStream& err);
