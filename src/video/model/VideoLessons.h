#pragma once

#include <QString>
#include <QtGlobal>

#include <array>
#include <functional>

// The lessons of the video window and the rules of its controls that need no window: which
// lessons are installed, which file plays, the caption of a lesson, where the automatic sequence
// goes next, the volume bar and its hint, the seek steps and the elapsed-time line.
namespace videolessons {

struct Lesson {
    int numero; // the lesson's files are "Flm" + numero + one of the extensions
    const char* descrizione;
    int immagine; // the list picture in the "User" skin package
};

constexpr int kLessonCount = 14;
const std::array<Lesson, kLessonCount>& lessons();

// The lesson's files in the order they are looked for: the stored masked ones first.
QString fileName(const QString& pathVid, int numero, const char* extension);
// The first of "Flm<n>.RKV", ".MPG", ".RKS", ".MP4" that exists; empty when none does.
QString firstExistingFile(const QString& pathVid, int numero);
// The file a lesson plays from: ".RKS", else ".MP4", else ".RKV", else ".MPG", as stored (the
// player reads masked files as they are). Without any, the ".MPG" name the error is worded with.
QString playableFile(const QString& pathVid, int numero, bool* exists);

// The description without the first "prescrizione (" (any case) and the first ")":
// "Segnali di prescrizione (divieto)" reads "Segnali di divieto".
QString caption(const QString& descrizione);

// The entry the automatic sequence goes to after the one at `tag`: the next entry that has a
// file, up to the last; after the last (or with none further) the first entry that has one.
// -1 when no entry has a file.
int nextInSequence(int tag, const std::function<bool(int index)>& hasFile);

// --- Volume (0..65535 per channel) ------------------------------------------------------------
constexpr int kVolumeMax = 65535;
constexpr int kVolumeStep = 2048;
// The starting volume from the student's multimedia volume.
int startVolume(int volumeMMedia);
// One step of the "-" or "+" buttons.
int steppedVolume(int volume, bool up);
// The volume a drag at `x` over a bar `barWidth` wide asks for.
int volumeAt(int x, int barWidth);
// How much of a bar `barWidth` wide shows filled for `volume`.
int volumeFill(int volume, int barWidth);
// The volume bar's hint: "|Volume 73% - Regola il volume audio dei filmati [-/+]".
QString volumeHint(int volume, int idLingua);
QString mutedHint(int idLingua);

// --- Seek bar and time ----------------------------------------------------------------------
// One step of the fast search: 1/80 of the clip (100 ns units).
qint64 searchStep(qint64 durata);
// The position a click at `x` over a bar `barWidth` wide asks for.
qint64 positionAt(qint64 durata, int x, int barWidth);
// How much of the seek bar shows filled.
int timelineFill(qint64 posizione, qint64 durata, int barWidth);
// "mm:ss" of a time in 100 ns units; the minutes count modulo 60, as on a clock.
QString clockText(qint64 units);
// The elapsed-time line of the function panel.
QString elapsedCaption(qint64 posizione, qint64 durata, int idLingua);

} // namespace videolessons
