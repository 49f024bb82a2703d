/*
 * Makes the demo's crossroads out of short letter orders: who waits on which arm, at which frame
 * each order's stretch begins, the clip that shows them, and the table and help text that go with
 * it. demoCrossroads() builds the list once, and both the table and the clips are made from it, so
 * the frames named in the records match the pictures. For a clip, sceneAt turns a frame number
 * into a scene, crossroadsFrame paints it and ffmpeg takes the raw pixels; the finished file is
 * then renamed and masked. Each picture carries its own number in a strip, which frameNumberOf
 * reads back.
 */
#include "demo/DemoCrossroads.h"

#include "crossroads/model/CrossLists.h"
#include "dataset/ClientDataSet.h"
#include "demo/DemoClips.h"
#include "platform/Cp1252.h"
#include "platform/SaveFile.h"
#include "toolbox/ClipMasking.h"

#include <QDir>
#include <QFile>
#include <QPainter>
#include <QProcess>

#include <algorithm>
#include <cmath>

namespace demo {

namespace {

// The roads, the arms and the crash star use fixed pixel positions, so they do not follow a change
// of kPictureSize and must be laid out again with it.
constexpr int kWidth = TCrossTable::kPictureSize.width();
constexpr int kHeight = TCrossTable::kPictureSize.height();
// At the 25 frames a second given to ffmpeg, the right order plays for 1.6 seconds and every other
// order for 1.2.
constexpr int kRightFrames = 40;
constexpr int kSegmentFrames = 30;
// Twelve bits count up to 4095, enough for the longest clip, the 1128 frames of 619. The strip
// covers 96 by 8 pixels.
constexpr int kBits = 12;
constexpr int kBitSize = 8;
constexpr int kCrossroadsEncodeTimeoutMs = 120000;

// Where the vehicle of each arm waits and where it leaves the picture: south, west, north, east.
struct Arm {
    // Both points are centres of the vehicle's body, not corners.
    QPointF start;
    QPointF exit;
    bool vertical;
};
// The order matters: the arm to a driver's right is the one before it in this list, wrapping
// round, so south (0) has east (3) on its right. crossroadsFrame counts on that. Each lane lies 15
// pixels to the right of its road's centre line, as in x = 235 for the south arm on a road centred
// at 220.
const Arm kArms[] = {
    {{235, 290}, {235, -40}, true},
    {{70, 190}, {480, 190}, false},
    {{205, 60}, {205, 390}, true},
    {{370, 160}, {-40, 160}, false},
};

QRectF vehicleRect(const Arm& arm, QPointF centre) {
    const QSizeF size = arm.vertical ? QSizeF(30, 46) : QSizeF(46, 30);
    return QRectF(centre - QPointF(size.width() / 2, size.height() / 2), size);
}

// The letter v has no case of its own: it gets the green of the default, as does any unknown
// letter.
QColor colourOf(QChar letter) {
    switch (letter.unicode()) {
    case 'b':
        return QColor(245, 245, 245);
    case 'c':
        return QColor(40, 60, 160);
    case 'g':
        return QColor(240, 200, 30);
    case 'n':
        return QColor(25, 25, 25);
    case 'r':
        return QColor(200, 30, 30);
    default:
        return QColor(30, 150, 60);
    }
}

// The distinct vehicles of a crossroads in the order of its letters: letter, arm and colour.
struct Vehicle {
    QChar letter;
    int arm;
    QChar colour;
};

// Arms are dealt out by first appearance in Sequenza, not by letter: in "CAB" C waits south, A
// west and B north. Colori is read at the same place as Sequenza and must be at least as long; the
// colour at a second crossing is ignored.
QList<Vehicle> vehiclesOf(const TCrossRecord& r) {
    QList<Vehicle> vehicles;
    for (qsizetype k = 0; k < r.Sequenza.size(); ++k) {
        const QChar letter = r.Sequenza[k];
        if (std::none_of(vehicles.begin(), vehicles.end(), [&](const Vehicle& v) { return v.letter == letter; }))
            vehicles.append({letter, int(vehicles.size()) % 4, r.Colori[k]});
    }
    return vehicles;
}

// Keeps the first place of each letter, so "ABCA" becomes "ABC".
QString uniqueLetters(const QString& order) {
    QString unique;
    for (QChar c : order)
        if (!unique.contains(c))
            unique += c;
    return unique;
}

// What a stretch of the clip shows.
struct Scene {
    enum Kind { Rest, Highlight, Passing, Crash, RightView } kind = Rest;
    QString order;   // Passing and Crash: the order the vehicles follow
    QString right;   // Crash: the right order, whose vehicle is run into
    double t = 0;    // progress through the stretch, 0 to 1
    int vehicle = 0; // Highlight and RightView: index into Sequenza
    QString caption;
};

// The order the emergency variant of 619 takes, which its shared clip shows.
QString emergencyOrder() {
    return QStringLiteral("CAB");
}

// The clip is laid out as rest, one highlight per place in Sequenza, the right order, the other
// orders, and one view to the right per place. Crossroads 604 (n = 3) has highlights at 1 to 3,
// the right order at 4 to 43, five other orders from 44 to 194 and the right views at 195 to 197.
// This must stay in step with makeCrossroads, which counts n as the length of Sequenza.
Scene sceneAt(const DemoCrossroads& c, int frame) {
    const TCrossRecord& r = c.record;
    const int n = r.numeroVeicoli();
    Scene scene;
    if (frame >= 1 && frame <= n) {
        scene.kind = Scene::Highlight;
        scene.vehicle = frame - 1;
        return scene;
    }
    // The right views are counted back from the end, so they stay the last n frames even when a
    // minimum length has stretched the clip.
    if (frame >= c.length - n) {
        scene.kind = Scene::RightView;
        scene.vehicle = frame - (c.length - n);
        return scene;
    }
    // Both ends are included: t is 0 at from and 1 at to. A stretch of one frame counts as
    // finished, which also avoids a division by zero.
    auto stretch = [&](int from, int to) { return to > from ? double(frame - from) / double(to - from) : 1.0; };
    if (frame > n && frame <= r.FErr1()) {
        scene.kind = Scene::Passing;
        scene.order = r.Sequenza;
        scene.t = stretch(n + 1, r.FErr1());
        // Its first frame is where the trainer rests before any answer: no verdict there yet.
        if (frame > n + 1)
            scene.caption = QStringLiteral("Sequenza giusta");
        return scene;
    }
    // These frames lie beyond the segments of the table, which end at 194 for 619, so the stretch
    // needs a rule of its own here. The minimum length of 1125 given in demoCrossroads() makes
    // room for it up to 1124.
    if (r.Incrocio == QLatin1String("619") && frame >= 888 && frame <= 1124) {
        scene.kind = Scene::Passing;
        scene.order = emergencyOrder();
        scene.t = stretch(888, 1124);
        scene.caption = QStringLiteral("Precedenza al veicolo di emergenza");
        return scene;
    }
    // An entry ends where the next one starts, so the loop stops at 119 to keep i + 1 within the
    // table. The first match wins: in 604 frame 74 is still the end of ACB (44 to 74), not the
    // start of BAC.
    for (int i = 1; i < 120; ++i) {
        const TCrossRecord::Entry& e = r.SErr[i];
        const int end = r.SErr[i + 1].start;
        // Entries without an order only mark a frame, such as SErr[1] and the one closing the
        // list; a negative start means there is no frame at all.
        if (e.order.isEmpty() || e.start < 0 || end < 0 || frame < e.start || frame > end)
            continue;
        // The order is known not to be empty here, so an unused Seq_2, Seq_3 or Seq_4 cannot match
        // it.
        const bool accepted = e.order == r.Seq_2 || e.order == r.Seq_3 || e.order == r.Seq_4;
        scene.kind = accepted ? Scene::Passing : Scene::Crash;
        scene.order = e.order;
        scene.right = r.Sequenza;
        scene.t = stretch(e.start, end);
        scene.caption = accepted ? QStringLiteral("Sequenza ammessa") : QStringLiteral("Incidente!");
        return scene;
    }
    // Frame 0 lands here, and so do the filler frames of 619 between its last segment and the
    // emergency stretch, 195 to 887: all vehicles wait.
    return scene;
}

void drawCrossing(QPainter& p) {
    p.fillRect(0, 0, kWidth, kHeight, QColor(110, 160, 90));
    p.fillRect(190, 0, 60, kHeight, QColor(90, 90, 95));
    p.fillRect(0, 145, kWidth, 60, QColor(90, 90, 95));
    p.setPen(QPen(Qt::white, 2, Qt::DashLine));
    p.drawLine(220, 0, 220, 140);
    p.drawLine(220, 210, 220, kHeight);
    p.drawLine(0, 175, 185, 175);
    p.drawLine(255, 175, kWidth, 175);
}

// The centre is passed in apart from the arm, which only decides whether the body stands upright
// or lies on its side. The painter keeps the pen, brush and font set here, so later drawing must
// choose its own.
void drawVehicle(QPainter& p, const Vehicle& v, QPointF centre, bool highlighted) {
    const Arm& arm = kArms[v.arm];
    const QRectF body = vehicleRect(arm, centre);
    if (highlighted) {
        p.setPen(QPen(QColor(255, 230, 0), 5));
        p.setBrush(Qt::NoBrush);
        p.drawRoundedRect(body.adjusted(-6, -6, 6, 6), 8, 8);
    }
    p.setPen(QPen(Qt::black, 2));
    p.setBrush(colourOf(v.colour));
    p.drawRoundedRect(body, 6, 6);
    const bool dark = v.colour == QLatin1Char('n') || v.colour == QLatin1Char('c');
    p.setPen(dark ? Qt::white : Qt::black);
    QFont font = p.font();
    font.setBold(true);
    font.setPixelSize(20);
    p.setFont(font);
    p.drawText(body, Qt::AlignCenter, QString(v.letter));
}

// The clamp lets callers pass progress outside 0 to 1: a negative value leaves the vehicle waiting
// at its start, one above 1 leaves it at its exit.
QPointF along(const Arm& arm, double t) {
    t = std::clamp(t, 0.0, 1.0);
    return arm.start + (arm.exit - arm.start) * t;
}

// The lowest bit is the leftmost cell and black means set: frame 5 blackens cells 0 and 2. The
// white ground is painted first so that clear bits do not show the scene beneath.
void drawFrameNumber(QPainter& p, int frame) {
    p.fillRect(0, 0, kBits * kBitSize, kBitSize, Qt::white);
    for (int bit = 0; bit < kBits; ++bit)
        if (frame & (1 << bit))
            p.fillRect(bit * kBitSize, 0, kBitSize, kBitSize, Qt::black);
}

void drawCaption(QPainter& p, const QString& text) {
    if (text.isEmpty())
        return;
    QFont font = p.font();
    font.setPixelSize(18);
    font.setBold(true);
    p.setFont(font);
    const QRect box(0, kHeight - 32, kWidth, 32);
    p.fillRect(box, QColor(0, 0, 0, 160));
    p.setPen(Qt::white);
    p.drawText(box, Qt::AlignCenter, text);
}

// Gives each order a start kSegmentFrames after the one before. The end handed back is the start
// the next segment would have had; without any orders it equals first.
QList<TCrossRecord::Entry> segmentsFrom(int first, const QStringList& orders, int* end) {
    QList<TCrossRecord::Entry> entries;
    int at = first;
    for (const QString& order : orders) {
        entries.append({order, at});
        at += kSegmentFrames;
    }
    *end = at;
    return entries;
}

// Sorting first is what makes the list complete, since next_permutation only climbs to the last
// order and then reports false. Three different letters give six orders, from ABC to CBA.
QStringList permutationsOf(const QString& letters) {
    QString sorted = letters;
    std::sort(sorted.begin(), sorted.end());
    QStringList all;
    do
        all << sorted;
    while (std::next_permutation(sorted.begin(), sorted.end()));
    return all;
}

// Fills the record in an order that matters: vehiclesOf needs Sequenza and Colori, and the
// segments start from the frame stored in SErr[1]. A letter that returns must stand after all the
// different ones, because the areas below take the first places of Sequenza as the distinct
// vehicles.
DemoCrossroads makeCrossroads(const QString& number, const QString& sequenza, const QString& colori,
                              const QStringList& alternatives, int minLength = 0) {
    DemoCrossroads c;
    TCrossRecord& r = c.record;
    r.Incrocio = number;
    r.Sequenza = sequenza;
    r.Colori = colori;
    const QList<Vehicle> vehicles = vehiclesOf(r);
    const QString unique = uniqueLetters(sequenza);
    // A vehicle that crosses twice is clicked again where it waits: its second place in the order
    // has no area of its own, which would lie over the first and take its clicks.
    for (qsizetype k = 0; k < unique.size(); ++k) {
        const auto v =
            std::find_if(vehicles.begin(), vehicles.end(), [&](const Vehicle& x) { return x.letter == sequenza[k]; });
        // The area is the waiting body with a margin of 4 pixels: on the south arm the body at
        // (220, 267), 30 by 46, gives (216, 263), 38 by 54.
        r.Aree[k] = vehicleRect(kArms[v->arm], kArms[v->arm].start).toRect().adjusted(-4, -4, 4, 4);
    }
    // value() gives an empty string for an alternative that was not supplied.
    r.Seq_2 = alternatives.value(0);
    r.Seq_3 = alternatives.value(1);
    r.Seq_4 = alternatives.value(2);
    const int n = int(sequenza.size());
    // The frame is the last one of the right order's stretch: 3 + 40 = 43 for three vehicles.
    r.SErr[1] = {QString(), n + kRightFrames};
    // Every other complete order the trainer takes: of a crossroads whose vehicle crosses twice, an
    // order gone wrong is complete without the second crossing, so its segments hold the distinct
    // vehicles only.
    const bool repeated = unique.size() < sequenza.size();
    QStringList others;
    for (const QString& order : permutationsOf(unique))
        if (order != (repeated ? unique : sequenza))
            others << order;
    int end = 0;
    const QList<TCrossRecord::Entry> entries = segmentsFrom(r.FErr1() + 1, others, &end);
    for (qsizetype i = 0; i < entries.size(); ++i)
        r.SErr[i + 2] = entries[i];
    // Closes the last order, whose stretch sceneAt can only find through the start of the entry
    // after it. In 604 the five other orders fill SErr[2] to SErr[6] and this is SErr[7], with
    // frame 194.
    r.SErr[entries.size() + 2] = {QString(), end};
    // The frame at end still belongs to the last order, hence the + 1 before the n right views:
    // 604 gets 194 + 1 + 3 = 198 frames.
    c.length = std::max(end + 1, minLength) + n;
    return c;
}

// A crossroads of a menu that the demo draws by a rule of its own: two or three vehicles on the
// arms of the crossing, each passing after the one on its right has gone (the first letter waits on
// the south arm, with nobody to its right), colours and letters varied by the number; a crossroads
// whose vehicle crosses twice comes back to it as the rule of its number says.
DemoCrossroads generatedCrossroads(int number) {
    // 659 is shown in the clip of 657: its orders and frames are 657's.
    if (number == 659) {
        DemoCrossroads shown = generatedCrossroads(657);
        shown.record.Incrocio = QString::number(number);
        return shown;
    }
    static const QString colours = QStringLiteral("bcgnrv");
    QString letters = number % 5 == 0 ? QStringLiteral("AB") : QStringLiteral("ABC");
    if (crosslists::repeats(number))
        letters = QStringLiteral("ABCD");
    QStringList orders = permutationsOf(letters);
    // The number alone picks the order, so every run builds the same crossroads.
    QString sequenza = orders[number % orders.size()];
    if (number == 617)
        sequenza = QStringLiteral("ABCA");
    else if (number == 638 || number == 653)
        sequenza += sequenza[0];
    else if (number == 642)
        sequenza += sequenza[1];
    // The colour comes from a letter's first place, so a vehicle that returns keeps its own. 617
    // with "ABCA" starts at 617 % 6 = 5 and moves on by two for each place, giving "vcnv".
    QString colori;
    for (qsizetype k = 0; k < sequenza.size(); ++k) {
        const qsizetype first = sequenza.indexOf(sequenza[k]);
        colori += colours[(number + first * 2) % colours.size()];
    }
    return makeCrossroads(QString::number(number), sequenza, colori, {});
}

bool writeBytes(const QString& fileName, const QByteArray& bytes, QString* error) {
    return platform::saveFile(fileName, bytes, error);
}

// Feeds the frames to ffmpeg one by one, so the whole clip is never held in memory. The container
// is named outright because the target ends in ".part", from which ffmpeg could not tell the
// format. On failure a partial file may remain; the caller removes it.
bool encodeCrossroadsClip(const DemoCrossroads& c, const QString& fileName, QString* error) {
    QProcess ffmpeg;
    // Messages on either channel end up in readAll() below and so in the error text.
    ffmpeg.setProcessChannelMode(QProcess::MergedChannels);
    // Every MJPEG frame is a picture of its own, so a seek lands on the very frame asked for.
    ffmpeg.start(ffmpegProgram(), {QStringLiteral("-nostdin"),
                                   QStringLiteral("-hide_banner"),
                                   QStringLiteral("-loglevel"),
                                   QStringLiteral("error"),
                                   QStringLiteral("-y"),
                                   QStringLiteral("-f"),
                                   QStringLiteral("rawvideo"),
                                   QStringLiteral("-pix_fmt"),
                                   QStringLiteral("rgb24"),
                                   QStringLiteral("-s"),
                                   QStringLiteral("%1x%2").arg(kWidth).arg(kHeight),
                                   QStringLiteral("-r"),
                                   QStringLiteral("25"),
                                   QStringLiteral("-i"),
                                   QStringLiteral("pipe:0"),
                                   QStringLiteral("-c:v"),
                                   QStringLiteral("mjpeg"),
                                   QStringLiteral("-q:v"),
                                   QStringLiteral("3"),
                                   QStringLiteral("-pix_fmt"),
                                   QStringLiteral("yuvj420p"),
                                   QStringLiteral("-an"),
                                   QStringLiteral("-f"),
                                   QStringLiteral("avi"),
                                   fileName});
    if (!ffmpeg.waitForStarted(10000)) {
        *error = QStringLiteral("ffmpeg non parte");
        return false;
    }
    bool written = true;
    for (int frame = 0; frame < c.length && written; ++frame) {
        const QImage picture = crossroadsFrame(c, frame).convertToFormat(QImage::Format_RGB888);
        // QImage pads its rows to a multiple of four bytes while rawvideo expects them packed, so
        // each row is written separately with exactly kWidth * 3 bytes.
        for (int y = 0; y < kHeight && written; ++y)
            written = ffmpeg.write(reinterpret_cast<const char*>(picture.constScanLine(y)), kWidth * 3) == kWidth * 3;
        // QProcess buffers without limit; waiting above 4 MiB keeps the queue short when ffmpeg
        // encodes more slowly than the frames are drawn.
        while (written && ffmpeg.bytesToWrite() > (4 << 20))
            written = ffmpeg.waitForBytesWritten(kCrossroadsEncodeTimeoutMs);
    }
    // Closing the pipe tells ffmpeg that the input has ended; without it the process would go on
    // waiting for frames and run into the timeout.
    ffmpeg.closeWriteChannel();
    const bool finished = ffmpeg.waitForFinished(kCrossroadsEncodeTimeoutMs);
    if (!finished) {
        ffmpeg.kill();
        ffmpeg.waitForFinished(1000);
    }
    // A clean exit is not enough: if a write failed, ffmpeg may still have closed a shorter clip
    // without complaint.
    if (written && finished && ffmpeg.exitStatus() == QProcess::NormalExit && ffmpeg.exitCode() == 0)
        return true;
    *error = QStringLiteral("ffmpeg non ha creato il filmato ") + fileName + QStringLiteral(": ") +
             QString::fromLocal8Bit(ffmpeg.readAll()).trimmed();
    return false;
}

} // namespace

// The list is built on first use and shared afterwards, so references to it stay valid for the
// whole run.
const QList<DemoCrossroads>& demoCrossroads() {
    static const QList<DemoCrossroads> all = [] {
        QList<DemoCrossroads> list;
        list << makeCrossroads(QStringLiteral("604"), QStringLiteral("ABC"), QStringLiteral("rgb"), {});
        list << makeCrossroads(QStringLiteral("606"), QStringLiteral("CAB"), QStringLiteral("vcr"), {});
        // 619 and its emergency variant share one clip, long enough for the emergency's stretch.
        list << makeCrossroads(QStringLiteral("619"), QStringLiteral("ABC"), QStringLiteral("brg"), {}, 1125);
        // Sequenza and colours equal those of 619, so the frames in both records point at the same
        // pictures of the shared clip.
        DemoCrossroads emergency =
            makeCrossroads(QStringLiteral("6190"), QStringLiteral("ABC"), QStringLiteral("brg"), {emergencyOrder()});
        // This takes the length of the entry added just before, so 619 must stay directly ahead of
        // its variant.
        emergency.length = list.last().length;
        list << emergency;
        list << makeCrossroads(QStringLiteral("635"), QStringLiteral("ABC"), QStringLiteral("rvc"),
                               {QStringLiteral("BAC")});
        // Every other cell of the menus a school opens by default: the crossroads of the A and B
        // questions and of the AM questions.
        for (TModoMenu menu : {mmAuto, mmCiclo})
            for (int number : crosslists::numbers(menu))
                if (std::none_of(list.begin(), list.end(),
                                 [&](const DemoCrossroads& c) { return c.record.Incrocio.toInt() == number; }))
                    list << generatedCrossroads(number);
        return list;
    }();
    return all;
}

// Writes one row per record, with the table's own field definitions. Stops at the first row that
// is refused and passes on the table's message.
bool writeCrossroadsTable(const QString& fileName, const QList<TCrossRecord>& records, QString* error) {
    ClientDataSet table;
    for (const FieldDef& def : TCrossTable::fieldDefs())
        table.AddFieldDef(def.name, def.kind, def.size);
    if (!table.CreateDataSet()) {
        *error = table.ErrorString();
        return false;
    }
    for (const TCrossRecord& r : records) {
        table.Append();
        table.FieldByName(QStringLiteral("Incrocio")).SetAsString(r.Incrocio);
        table.FieldByName(QStringLiteral("Sequenza")).SetAsString(r.Sequenza);
        for (int k = 1; k <= 5; ++k) {
            const QString n = QString::number(k);
            // Despite their names, the Xb and Yb fields take the width and height of the area, not
            // its far corner.
            const QRect& a = r.Aree[k - 1];
            table.FieldByName(QStringLiteral("Xt") + n).SetAsInteger(a.x());
            table.FieldByName(QStringLiteral("Yt") + n).SetAsInteger(a.y());
            table.FieldByName(QStringLiteral("Xb") + n).SetAsInteger(a.width());
            table.FieldByName(QStringLiteral("Yb") + n).SetAsInteger(a.height());
        }
        table.FieldByName(QStringLiteral("Seq_2")).SetAsString(r.Seq_2);
        table.FieldByName(QStringLiteral("Seq_3")).SetAsString(r.Seq_3);
        table.FieldByName(QStringLiteral("Seq_4")).SetAsString(r.Seq_4);
        table.FieldByName(QStringLiteral("Colori")).SetAsString(r.Colori);
        for (int i = 1; i <= 109; ++i) {
            const QString n = QString::number(i);
            table.FieldByName(QStringLiteral("SErr") + n).SetAsString(r.SErr[i].order);
            // An entry without a frame leaves its FErr field unset rather than storing a negative
            // number.
            if (r.SErr[i].start >= 0)
                table.FieldByName(QStringLiteral("FErr") + n).SetAsInteger(r.SErr[i].start);
        }
        // The last eleven entries have no FErr field: order and frame share one text, the order
        // padded or cut to five characters. An order ACB at frame 1500 would become "ACB", two
        // blanks and "1500".
        for (int i = 110; i <= 120; ++i) {
            const TCrossRecord::Entry& e = r.SErr[i];
            const QString text =
                e.start >= 0 ? e.order.leftJustified(5, QLatin1Char(' '), true) + QString::number(e.start) : e.order;
            table.FieldByName(QStringLiteral("SErr") + QString::number(i)).SetAsString(text);
        }
        if (!table.Post()) {
            *error = table.ErrorString();
            return false;
        }
    }
    if (!table.SaveToFile(fileName, ClientDataSet::PacketFormat::Binary)) {
        *error = table.ErrorString();
        return false;
    }
    return true;
}

// Writes one line per crossroads of the full menu, with a text of its own or the general rule of
// the right. The names 019 and 045 are added by hand, since a number turned into text would lose
// the leading zero.
bool writeCrossroadsHelp(const QString& fileName, QString* error) {
    const QHash<QString, QString> own = {
        {QStringLiteral("604"), QStringLiteral("passa prima il veicolo A, poi B, infine C: ognuno lascia la "
                                               "precedenza a chi viene da destra.")},
        {QStringLiteral("606"), QStringLiteral("il veicolo C non ha nessuno alla sua destra e passa per primo.")},
        {QStringLiteral("617"), QStringLiteral("il veicolo A si ferma al centro dell'incrocio e riparte per ultimo.")},
        {QStringLiteral("619"), QStringLiteral("senza emergenza vale la regola della destra.")},
        {QStringLiteral("019"), QStringLiteral("con sirena e lampeggiatori accesi il veicolo C passa per primo.")},
        {QStringLiteral("635"), QStringLiteral("A e B non si intralciano: possono passare in entrambi gli ordini.")},
    };
    QStringList lines;
    for (int number : crosslists::numbers(mmTutti)) {
        const QString name = QString::number(number);
        lines << QStringLiteral("Incrocio %1: ").arg(name) +
                     own.value(name, QStringLiteral("dare la precedenza ai veicoli che provengono da destra."));
    }
    for (const char* name : {"019", "045"})
        lines << QStringLiteral("Incrocio %1: ").arg(QLatin1String(name)) +
                     own.value(QLatin1String(name),
                               QStringLiteral("i veicoli in servizio di emergenza passano per primi."));
    return writeBytes(fileName, platform::cp1252::encode(lines.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n")),
                      error);
}

// Paints a frame from nothing but the record and its number, so any frame can be asked for in any
// order. Keep the number below c.length: the right views index Sequenza by it.
QImage crossroadsFrame(const DemoCrossroads& c, int frame) {
    QImage picture(kWidth, kHeight, QImage::Format_RGB32);
    QPainter p(&picture);
    p.setRenderHint(QPainter::Antialiasing);
    drawCrossing(p);
    const TCrossRecord& r = c.record;
    const QList<Vehicle> vehicles = vehiclesOf(r);
    const Scene scene = sceneAt(c, frame);
    if (scene.kind == Scene::RightView) {
        const QChar letter = r.Sequenza[scene.vehicle];
        const auto v =
            std::find_if(vehicles.begin(), vehicles.end(), [&](const Vehicle& x) { return x.letter == letter; });
        // The road to the vehicle's right, as its driver sees it.
        p.fillRect(0, 0, kWidth, kHeight, QColor(150, 200, 240));
        p.fillRect(0, kHeight / 2, kWidth, kHeight / 2, QColor(90, 90, 95));
        // The vehicle before this one in kArms, wrapping round. With three vehicles the first
        // waits south and finds nobody on the east arm, so its view shows an empty road.
        const int rightArm = (v->arm + 3) % 4;
        const auto other =
            std::find_if(vehicles.begin(), vehicles.end(), [&](const Vehicle& x) { return x.arm == rightArm; });
        if (other != vehicles.end())
            drawVehicle(p, {other->letter, 1, other->colour}, QPointF(kWidth / 2, kHeight * 3 / 4), false);
        drawCaption(p, QStringLiteral("A destra del veicolo %1").arg(letter));
    } else {
        // Repeats are dropped on both sides, so a vehicle that crosses twice drives once, at its
        // first turn, and the two orders can be compared place by place.
        const QString order = uniqueLetters(scene.order);
        const QString right = uniqueLetters(scene.right);
        // Counts the vehicles that passed correctly before the mistake: ACB against ABC gives 1,
        // so A passes while C runs into B.
        int mismatch = 0;
        while (scene.kind == Scene::Crash && mismatch < order.size() && mismatch < right.size() &&
               order[mismatch] == right[mismatch])
            ++mismatch;
        for (const Vehicle& v : vehicles) {
            QPointF at = kArms[v.arm].start;
            const qsizetype turn = order.indexOf(v.letter);
            if (scene.kind == Scene::Passing && turn >= 0) {
                // Each vehicle gets an equal share of the stretch. For ABC at t = 0.5 the value is
                // 1.5 less the turn: A is gone, B is half way and C still waits.
                at = along(kArms[v.arm], scene.t * order.size() - turn);
            } else if (scene.kind == Scene::Crash) {
                // The ones before the mistake pass; the wrong one and the one it should have let go
                // meet in the middle.
                if (turn >= 0 && turn < mismatch)
                    at = along(kArms[v.arm], scene.t * 2.5 * (mismatch + 1) - turn);
                else if ((turn == mismatch || (mismatch < right.size() && v.letter == right[mismatch])) &&
                         scene.t > 0.4)
                    at = along(kArms[v.arm], std::min(0.45, (scene.t - 0.4) * 1.5));
            }
            drawVehicle(p, v, at, scene.kind == Scene::Highlight && r.Sequenza[scene.vehicle] == v.letter);
        }
        // The colliding vehicles start at t = 0.4 and reach their stop at 0.45 of the way when (t
        // - 0.4) * 1.5 does, at t = 0.7; the star follows at once, centred where the two roads
        // cross.
        if (scene.kind == Scene::Crash && scene.t > 0.7) {
            p.setPen(QPen(QColor(255, 220, 0), 4));
            p.setBrush(QColor(220, 30, 30));
            QPolygonF star;
            for (int i = 0; i < 16; ++i) {
                const double radius = i % 2 ? 18 : 40;
                const double angle = i * M_PI / 8;
                star << QPointF(220 + radius * std::cos(angle), 175 + radius * std::sin(angle));
            }
            p.drawPolygon(star);
        }
        drawCaption(p, scene.caption);
    }
    // Drawn last so that neither scene nor caption can cover the strip.
    drawFrameNumber(p, frame);
    return picture;
}

// The inverse of drawFrameNumber. It gives -1 only for a picture too small to hold the strip; any
// other picture yields some number, whether or not it came from a clip.
int frameNumberOf(const QImage& picture) {
    if (picture.width() < kBits * kBitSize || picture.height() < kBitSize)
        return -1;
    // Frames may come scaled: the strip is read at the picture's own scale.
    const double scale = double(picture.width()) / kWidth;
    int number = 0;
    for (int bit = 0; bit < kBits; ++bit) {
        // Sampling the middle of a cell keeps clear of edges blurred by compression or scaling.
        // One scale serves both directions, so the picture must have kept its proportions. At
        // double size bit 2 is read at (40, 8).
        const QPoint centre(int((bit * kBitSize + kBitSize / 2) * scale), int(kBitSize / 2 * scale));
        if (qGray(picture.pixel(centre)) < 128)
            number |= 1 << bit;
    }
    return number;
}

// Without ffmpeg this succeeds and makes nothing, not even the folder. The first clip that fails
// ends the run; those already made stay.
bool buildCrossroadsClips(const QString& crossFolder, QString* error) {
    if (!ffmpegAvailable())
        return true;
    if (!QDir().mkpath(crossFolder)) {
        *error = QStringLiteral("impossibile creare la cartella ") + crossFolder;
        return false;
    }
    for (const DemoCrossroads& c : demoCrossroads()) {
        // An emergency variant plays the clip of its crossroads, 659 the clip of 657.
        if (c.record.Incrocio.size() == 3 && c.record.Incrocio != QLatin1String("659") &&
            !buildCrossroadsClip(crossFolder, c, error))
            return false;
    }
    return true;
}

// Encodes under a temporary name, renames, then masks, so an interrupted encoding never bears the
// final name. The folder must end in a separator, and the error string must arrive empty, as its
// being empty is how a failed rename is told from a failed encoding.
bool buildCrossroadsClip(const QString& crossFolder, const DemoCrossroads& c, QString* error) {
    const QString base = crossFolder + QStringLiteral("Crs") + c.record.Incrocio;
    const QString partial = base + QStringLiteral(".part");
    const QString playable = base + QStringLiteral(".AVI");
    // QFile::rename does not overwrite, so a clip of that name already in the folder makes this
    // step fail.
    if (!encodeCrossroadsClip(c, partial, error) || !QFile::rename(partial, playable)) {
        QFile::remove(partial);
        if (error->isEmpty())
            *error = QStringLiteral("impossibile rinominare ") + partial;
        return false;
    }
    QString reason;
    if (clipmasking::convert(playable, clipmasking::Direction::Mask, {QStringLiteral(".AVI")}, reason) !=
        clipmasking::Outcome::Converted) {
        // A clip that could not be masked is removed rather than left in the folder in playable
        // form.
        QFile::remove(playable);
        *error = QStringLiteral("impossibile mascherare ") + playable + QStringLiteral(": ") + reason;
        return false;
    }
    return true;
}

// The table and the help text are required and decide the result. A clip that fails only gives a
// warning, and its message goes to a separate string so that the caller's error stays untouched on
// success. The root must end in a separator.
bool buildCrossroads(const QString& root, bool clips, QString* error) {
    QList<TCrossRecord> records;
    for (const DemoCrossroads& c : demoCrossroads())
        records << c.record;
    if (!writeCrossroadsTable(root + QStringLiteral("Program/rk_cross.cds"), records, error) ||
        !writeCrossroadsHelp(root + QStringLiteral("Program/Crosshlp.txt"), error))
        return false;
    QString clipError;
    if (clips && !buildCrossroadsClips(root + QStringLiteral("Cross/"), &clipError))
        qWarning("vt-demo: %s", qPrintable(clipError));
    return true;
}

} // namespace demo
