#pragma once

#include <QString>

#include <array>

class ClientDataSet;
class RandomSource;

// The clips a question can show, in the order the quiz form names them.
enum TVideoType : int { vtNone, vtCommento, vtAiuto, vtRipasso, vtCross };
QString enumName(TVideoType value);

// The master fields a clip is chosen by, as stored.
struct TClipFields {
    std::array<QString, 3> Video; // Video1..Video3: comment, help and review clip numbers
    std::array<QString, 3> Edl;   // their marks "start/end"
    QString Figura;
    QString Blocco;
    QString Domanda;
};
// The fields of the master's current record; a field the master lacks stays empty.
TClipFields clipFieldsOf(ClientDataSet& master);

// A clip on disk. Clips are stored masked or playable; a masked one is read through
// platform::MaskedClipReader and never renamed, since the stations of a school share the folder.
struct TClipFile {
    QString played;   // the name the clip plays and is reported under (".MP4", ".MPG", ".AVI")
    QString existing; // the file found: the playable one, else its masked form; empty when neither
    bool exists() const { return !existing.isEmpty(); }
};

// Each builder answers no file at all (nothing to report missing) for a name a master should not
// hold (engine/MediaName.h).
// "<PathVid>Explain/<Blocco>_<Domanda>_00": the comment clip of a question without Video1.
TClipFile explanationClip(const QString& blocco, const QString& domanda);
// "<PathVid>Flm<n>": ".MP4" (masked ".RKS"), else ".MPG" (masked ".RKV").
TClipFile lessonClip(const QString& number);
// "<PathCrs>Crs<n>": ".AVI" (masked ".RKA").
TClipFile crossroadsClip(const QString& number);
// The crossroads a figure animates: figure 659 shares the animation of 657.
QString crossroadsOfFigure(const QString& figura);

// What the quiz form plays for a clip kind of the question on screen.
struct TClipPlan {
    TVideoType type = vtNone;
    QString title;  // the photo panel's caption while it plays
    QString number; // clip number, or crossroads number
    int start = 0;  // marks in frames; 0 when none
    int end = 0;
    TClipFile file;
};
// vtCommento, vtAiuto, vtRipasso and vtCross. The crossroads marks come from the crossroads
// table, so they stay 0 here. With `debugDraw` (the debug state that shows test clips), a
// question without a clip number gets one of the test clips and random marks.
TClipPlan planClip(TVideoType type, const TClipFields& fields, RandomSource* debugDraw = nullptr);
