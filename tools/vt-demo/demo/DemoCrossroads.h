#pragma once

#include "crossroads/model/CrossTable.h"

#include <QImage>
#include <QList>
#include <QString>

namespace demo {

// Crossroads of our own for the trainer: a crossing drawn with QPainter, lettered coloured
// vehicles on its arms, and clips in the installed frame layout (rest, each vehicle highlighted,
// the right animation, one segment per other order, the views to the right of each vehicle).
// Every frame carries its own number in a strip of black and white squares at its top left, so a
// player's frame can be checked.
struct DemoCrossroads {
    TCrossRecord record;
    int length = 0; // frames of the clip
};

// 604 "ABC", 606 "CAB", 619 and its emergency variant 6190, 635, then every other crossroads of the
// menus of the A and B and of the AM questions.
const QList<DemoCrossroads>& demoCrossroads();

// Writes a crossroads table of these records, in the stored layout.
bool writeCrossroadsTable(const QString& fileName, const QList<TCrossRecord>& records, QString* error);

// The help texts: a line for every crossroads of the leaflet and for the emergency variants.
bool writeCrossroadsHelp(const QString& fileName, QString* error);

// Frame `frame` of the crossroads' clip, and the number a frame carries (-1 when unreadable).
QImage crossroadsFrame(const DemoCrossroads& crossroads, int frame);
int frameNumberOf(const QImage& picture);

// The clips "Crs<n>.RKA" of the demo crossroads, made by ffmpeg as MJPEG AVI at 25 frames a second
// and masked; nothing without ffmpeg. No half-made clip is left behind.
bool buildCrossroadsClips(const QString& crossFolder, QString* error);
bool buildCrossroadsClip(const QString& crossFolder, const DemoCrossroads& crossroads, QString* error);

// The installation's table "rk_cross.cds" and help "Crosshlp.txt" in the program folder, and the
// clips when ffmpeg is present and `clips` is set.
bool buildCrossroads(const QString& root, bool clips, QString* error);

} // namespace demo
