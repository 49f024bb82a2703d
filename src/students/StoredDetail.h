#pragma once

#include "core/Vocabulary.h"

#include <QDateTime>
#include <QString>

// How the values typed in the register's detail panel are stored, for a new student and an edit
// alike.

// A typed date is kept, as typed, only when it is a date of the program's format; else empty.
QString dataDaConservare(const QString& testo);
// The permit's expiry of the custom record: the typed date, or DataNulla.
QDateTime scadenzaFoglioRosa(const QString& testo);
// The question-text language of the text list's item.
TLinguaggioId linguaTesti(int voce);
// The comment list offers three languages and "NO Audio"; anything past them means no audio.
TLinguaggioId linguaAudio(int voce);
