/*
 * Holds the table of lessons and the arithmetic behind the player's controls, without any widget
 * or player state: callers pass in positions, volumes and bar widths and get back values or texts.
 * A lesson is known in two ways, by its index in the table, which the sequence walks, and by its
 * numero, from which the file names are built. The bar functions come in pairs, one from pixel to
 * value and one from value to pixel, and they limit what they return.
 */
#include "video/model/VideoLessons.h"

#include "core/TextTable.h"

#include <QFileInfo>

#include <algorithm>

namespace videolessons {

namespace {

constexpr qint64 kUnitsPerSecond = 10000000;
constexpr int kSearchSteps = 80;

} // namespace

const std::array<Lesson, kLessonCount>& lessons() {
    // The row order is the order of the automatic sequence, and a row's index is not its numero.
    static const std::array<Lesson, kLessonCount> table = {{
        {21, "La strada", 59},
        {1, "Segnali di pericolo", 60},
        {2, "Segnali di prescrizione (precedenza)", 61},
        {10, "Segnali di prescrizione (divieto)", 62},
        {13, "Segnali di prescrizione (obbligo)", 63},
        {15, "Segnali di indicazione", 64},
        {16, "Segnali temporanei", 65},
        {17, "Segnali complementari", 66},
        {18, "Pannelli integrativi", 67},
        {19, "Semaforo e vigile", 68},
        {14, "Segnali orizzontali", 69},
        {22, "Limiti di velocità", 70},
        {678, "Documenti", 71},
        {20, "Primo soccorso", 72},
    }};
    return table;
}

QString fileName(const QString& pathVid, int numero, const char* extension) {
    // Nothing is put between the path and the name, so pathVid must end with its separator.
    return pathVid + QStringLiteral("Flm") + QString::number(numero) + QLatin1String(extension);
}

QString firstExistingFile(const QString& pathVid, int numero) {
    for (const char* extension : {".RKV", ".MPG", ".RKS", ".MP4"}) {
        const QString name = fileName(pathVid, numero, extension);
        if (QFileInfo(name).isFile())
            return name;
    }
    return {};
}

QString playableFile(const QString& pathVid, int numero, bool* exists) {
    // The order differs from firstExistingFile: with both an .RKV and an .MP4 present, that one
    // returns the .RKV and this one the .MP4.
    for (const char* extension : {".RKS", ".MP4", ".RKV", ".MPG"}) {
        const QString name = fileName(pathVid, numero, extension);
        if (QFileInfo(name).isFile()) {
            *exists = true;
            return name;
        }
    }
    *exists = false;
    return fileName(pathVid, numero, ".MPG");
}

QString caption(const QString& descrizione) {
    QString text = descrizione;
    const qsizetype open = text.indexOf(QLatin1String("prescrizione ("), 0, Qt::CaseInsensitive);
    if (open >= 0)
        text.remove(open, int(qstrlen("prescrizione (")));
    // Searched after the first removal and independently of it, so a text without "prescrizione ("
    // also loses its first ")".
    const qsizetype close = text.indexOf(QLatin1Char(')'));
    if (close >= 0)
        text.remove(close, 1);
    return text;
}

int nextInSequence(int tag, const std::function<bool(int index)>& hasFile) {
    // A negative tag starts the search at the first entry.
    for (int index = std::max(tag + 1, 0); index < kLessonCount; ++index)
        if (hasFile(index))
            return index;
    // This pass covers the entry at `tag` too, so a lesson that is the only one with a file
    // follows itself.
    for (int index = 0; index < kLessonCount; ++index)
        if (hasFile(index))
            return index;
    return -1;
}

int startVolume(int volumeMMedia) {
    // Multiplied in 64 bits so that a large setting is capped instead of overflowing: 2000 gives
    // 40000, 4000 gives 65535.
    return std::clamp(qint64(volumeMMedia) * 20, qint64(0), qint64(kVolumeMax));
}

int steppedVolume(int volume, bool up) {
    return up ? std::min(volume + kVolumeStep, kVolumeMax) : std::max(volume - kVolumeStep, 0);
}

int volumeAt(int x, int barWidth) {
    if (barWidth <= 0)
        return 0;
    // A drag past either end stays in range. At x = 50 of 200 the volume is 16384; at x = 200 the
    // product is 65536, which the cap brings to 65535.
    return int(std::clamp(qint64(x) * 65536 / barWidth, qint64(0), qint64(kVolumeMax)));
}

int volumeFill(int volume, int barWidth) {
    return int(qint64(std::clamp(volume, 0, kVolumeMax)) * barWidth / kVolumeMax);
}

QString volumeHint(int volume, int idLingua) {
    // Cut to a whole number: volume 48000 reads 73%.
    const int percent = int(qint64(std::clamp(volume, 0, kVolumeMax)) * 100 / 65536);
    return QStringLiteral("|") + tableText(Txt::Volume, idLingua) + QLatin1Char(' ') + QString::number(percent) +
           QStringLiteral("% - ") + tableText(Txt::RegolaVolumeFilmati, idLingua) + QStringLiteral(" [-/+]");
}

QString mutedHint(int idLingua) {
    return QStringLiteral("|") + tableText(Txt::Volume, idLingua) + QStringLiteral(" (Mute) - ") +
           tableText(Txt::RegolaVolumeFilmati, idLingua) + QStringLiteral(" [-/+]");
}

qint64 searchStep(qint64 durata) {
    // A clip of 80 seconds moves one second a step; a negative length counts as 0.
    return std::max<qint64>(durata, 0) / kSearchSteps;
}

qint64 positionAt(qint64 durata, int x, int barWidth) {
    if (barWidth <= 0 || durata <= 0)
        return 0;
    // Works in units per pixel: x = 100 on a 400 pixel bar over a 60 second clip gives 15 seconds,
    // and timelineFill turns that back into 100.
    return std::clamp<qint64>(qint64(double(durata) / barWidth * x), 0, durata);
}

int timelineFill(qint64 posizione, qint64 durata, int barWidth) {
    if (durata <= 0 || barWidth <= 0)
        return 0;
    return int(std::clamp<qint64>(qint64(double(posizione) / (double(durata) / barWidth)), 0, barWidth));
}

QString clockText(qint64 units) {
    // Negative times read 00:00, and whole hours drop out: 3725 seconds is 62 minutes and 5
    // seconds, shown as 02:05.
    const qint64 seconds = std::max<qint64>(units, 0) / kUnitsPerSecond;
    return QStringLiteral("%1:%2")
        .arg((seconds / 60) % 60, 2, 10, QLatin1Char('0'))
        .arg(seconds % 60, 2, 10, QLatin1Char('0'));
}

QString elapsedCaption(qint64 posizione, qint64 durata, int idLingua) {
    return QStringLiteral("<FONT size=\"10\"><SUB>") + tableText(Txt::DurataVisione, idLingua) +
           QStringLiteral(" </SUB></FONT><FONT size=\"15\"><SUB><SUP>") + clockText(posizione) + QStringLiteral(" / ") +
           clockText(durata) + QStringLiteral("</SUP></SUB>");
}

} // namespace videolessons
