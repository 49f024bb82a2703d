#pragma once

#include <QString>

// A failed step of a students list operation: the log text with its context, the cause, and the
// user's line (empty: the failure is not shown on its own).
struct ErroreAllievi {
    QString passo;
    QString causa;
    QString messaggio;
};

// A student's question archive that could not be written: the teacher reads that it was a write
// and why (a full disk, a permission), not only that something failed.
inline ErroreAllievi erroreScritturaArchivio(const QString& codice, const QString& nomeArchivio, const QString& causa) {
    return {QStringLiteral("Errore di scrittura database allievo - NomeFileDbAllievo: ") + nomeArchivio, causa,
            QStringLiteral("Errore durante la scrittura del database dell'allievo ") + codice + QStringLiteral(": ") +
                causa};
}
