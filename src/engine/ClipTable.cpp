/*
 * Works out which clip file a question shows, without opening it. clipFieldsOf copies the master's
 * fields as text, planClip picks title, number and marks for the clip kind, and a builder turns
 * the number into a path and looks for it on disk. The plan therefore already knows whether a file
 * was found. Field values pass acceptMediaName before they become part of a path.
 */
#include "engine/ClipTable.h"

#include "core/Globals.h"
#include "core/InstallPaths.h"
#include "dataset/ClientDataSet.h"
#include "engine/MediaName.h"
#include "engine/RandomSource.h"
#include "platform/PathMap.h"
#include "toolbox/ToolsMedia.h"

#include <QFileInfo>

namespace {

// The existing file of that name, matched ignoring case; empty when there is none.
QString existingFile(const QString& path) {
    const QString resolved = platform::PathMap::resolve(path);
    // A folder of that name does not count as a clip.
    return QFileInfo(resolved).isFile() ? resolved : QString();
}

// The playable clip when present, else its masked form.
TClipFile clipFile(const QString& base, const QString& playable, const QString& masked) {
    TClipFile file;
    // The playable name is kept even when only the masked form is found: with just Flm12.RKS on
    // disk, played ends in Flm12.MP4 and existing in Flm12.RKS.
    file.played = base + playable;
    file.existing = existingFile(file.played);
    if (file.existing.isEmpty())
        file.existing = existingFile(base + masked);
    return file;
}

QString fieldText(ClientDataSet& master, const QString& name) {
    return master.FindField(name) ? master.FieldByName(name).AsString() : QString();
}

int markNumber(const QString& text) {
    bool ok = false;
    // Text that is no whole number, or too large for an int, gives 0, which means no mark: " 120 "
    // gives 120, "12a" gives 0.
    const int value = text.trimmed().toInt(&ok);
    return ok ? value : 0;
}

// Only these test clips exist in the debug installation.
QString drawTestClip(RandomSource& random) {
    for (;;) {
        const int n = random.bounded(20) + 1;
        // Ten numbers pass: 1, 2, 10 and 13 to 19. Drawing again, instead of mapping a refused
        // number to another, favours none of them.
        if (n == 1 || n == 2 || n == 10 || (n >= 13 && n <= 19))
            return QString::number(n);
    }
}

} // namespace

QString enumName(TVideoType value) {
    switch (value) {
    case vtNone:
        return QStringLiteral("vtNone");
    case vtCommento:
        return QStringLiteral("vtCommento");
    case vtAiuto:
        return QStringLiteral("vtAiuto");
    case vtRipasso:
        return QStringLiteral("vtRipasso");
    case vtCross:
        return QStringLiteral("vtCross");
    }
    // A value outside the enumeration is still readable in the log, as its number.
    return QString::number(int(value));
}

TClipFields clipFieldsOf(ClientDataSet& master) {
    TClipFields fields;
    for (int d = 0; d < 3; ++d) {
        fields.Video[d] = fieldText(master, QStringLiteral("Video%1").arg(d + 1));
        fields.Edl[d] = fieldText(master, QStringLiteral("Edl%1").arg(d + 1));
    }
    fields.Figura = fieldText(master, QStringLiteral("Figura"));
    fields.Blocco = fieldText(master, QStringLiteral("Blocco"));
    fields.Domanda = fieldText(master, QStringLiteral("Domanda"));
    return fields;
}

TClipFile explanationClip(const QString& blocco, const QString& domanda) {
    // A refused name returns a file whose played name is empty too, which playClip takes as a
    // quiet refusal. A clip that is merely absent keeps its played name and is reported missing.
    if (!acceptMediaName(blocco, QStringLiteral("TFormSimVr.PlayVideo()")) ||
        !acceptMediaName(domanda, QStringLiteral("TFormSimVr.PlayVideo()")))
        return {};
    const QString base = installPaths().PathVid + QStringLiteral("Explain/") + blocco + QLatin1Char('_') + domanda +
                         QStringLiteral("_00");
    return clipFile(base, QStringLiteral(".MP4"), QStringLiteral(".RKS"));
}

TClipFile lessonClip(const QString& number) {
    if (!acceptMediaName(number, QStringLiteral("TFormSimVr.PlayVideo()")))
        return {};
    const QString base = installPaths().PathVid + QStringLiteral("Flm") + number;
    const TClipFile mp4 = clipFile(base, QStringLiteral(".MP4"), QStringLiteral(".RKS"));
    // The search order is .MP4, .RKS, .MPG, .RKV. When none exists this second result is returned,
    // so a missing lesson clip is reported under its .MPG name.
    return mp4.exists() ? mp4 : clipFile(base, QStringLiteral(".MPG"), QStringLiteral(".RKV"));
}

TClipFile crossroadsClip(const QString& number) {
    if (!acceptMediaName(number, QStringLiteral("TFormSimVr.PlayVideo()")))
        return {};
    return clipFile(installPaths().PathCrs + QStringLiteral("Crs") + number, QStringLiteral(".AVI"),
                    QStringLiteral(".RKA"));
}

QString crossroadsOfFigure(const QString& figura) {
    return figura == QLatin1String("659") ? QStringLiteral("657") : figura;
}

TClipPlan planClip(TVideoType type, const TClipFields& fields, RandomSource* debugDraw) {
    TClipPlan plan;
    plan.type = type;
    if (type == vtCross) {
        plan.title = QStringLiteral("Precedenza animata [Click sull'animazione]");
        plan.number = crossroadsOfFigure(fields.Figura);
        plan.file = crossroadsClip(plan.number);
        return plan;
    }
    // Any other kind leaves with an empty file, and playClip then answers false without a message.
    if (type != vtCommento && type != vtAiuto && type != vtRipasso)
        return plan;

    static const QString titles[] = {QStringLiteral("Video di commento all'errore"), QStringLiteral("Video di aiuto"),
                                     QStringLiteral("Video di ripasso")};
    // The index relies on vtCommento, vtAiuto and vtRipasso being consecutive: vtRipasso gives 2,
    // which picks the third title, Video3 and Edl3. Reordering the enumeration would mix them up.
    const int d = int(type) - int(vtCommento);
    plan.title = titles[d];
    plan.number = fields.Video[d];
    const QString& marks = fields.Edl[d];
    if (!marks.isEmpty()) {
        plan.start = markNumber(TrkToolsMedia::EstraiDaEdl(marks, 1));
        plan.end = markNumber(TrkToolsMedia::EstraiDaEdl(marks, 0));
    }
    if (debugDraw && plan.number.isEmpty()) {
        plan.number = drawTestClip(*debugDraw);
        const int r = debugDraw->bounded(200);
        const int s = debugDraw->bounded(100);
        // The end lies s + 100 frames after the start, so a test stretch has at least 100 frames:
        // r = 50 and s = 20 give 51 to 171.
        plan.start = r + 1;
        plan.end = r + s + 101;
    }
    // This comes after the debug draw, which fills an empty number, so a comment clip falls back
    // to the explanation clip only when no test clip was drawn.
    plan.file = type == vtCommento && plan.number.isEmpty() ? explanationClip(fields.Blocco, fields.Domanda)
                                                            : lessonClip(plan.number);
    return plan;
}
