#pragma once

#include "core/Vocabulary.h"

#include <QString>

// The stick edition's multimedia contents: the audio folder of a language ("" for no audio) and
// the notice telling which contents are installed.
QString contentsAudioFolder(const QString& pathAud, TLinguaggioId language);
QString contentsNotice(bool book, bool photo, bool audio, int idLingua);
