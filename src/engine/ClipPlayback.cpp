/*
 * Takes a planned clip to the video player and turns a missing file, a failed start or absent
 * crossroads marks into a log line and a message. A crossroads plan arrives with its marks at 0,
 * so markCrossroads has to fill them before playClip hands the plan on. playClip relies on the
 * file lookup done at planning, opens what was found and returns true once the player accepts it.
 */
#include "engine/ClipPlayback.h"

#include "core/Globals.h"
#include "core/InstallPaths.h"
#include "core/Log.h"
#include "core/MessageService.h"
#include "settings/IgnoraFileMancanti.h"

namespace {

const QString kPlayFailure = QStringLiteral("È avvenuto un errore durante la riproduzione del video.");

void reportMissing(TVideoType type, const QString& file) {
    WriteLog(QString(), 2,
             QStringLiteral("TFormSimVr.PlayVideo() > Errore player video quiz: il file non esiste - VideoType: ") +
                 enumName(type) + QStringLiteral(" - NomeFile: ") + file);
    // The setting holds back the message only; the log line above is written either way.
    if (!IgnoraFileMancanti())
        messages().vTShowMessage(nullptr,
                                 {kPlayFailure, QStringLiteral("TFormSimVr.PlayVideo() - Il file ") + file +
                                                    QStringLiteral("non esiste. - VideoType: ") + enumName(type)});
}

void reportFailure(TVideoType type, const QString& file, const QString& error) {
    WriteLog(QString(), 2,
             QStringLiteral("TFormSimVr.PlayVideo() > Errore player video quiz: apertura del lettore video fallita - "
                            "VideoType: ") +
                 enumName(type) + QStringLiteral(" - NomeFile: ") + file + QStringLiteral(" - Eccezione: ") + error);
    messages().vTShowMessage(
        nullptr,
        {kPlayFailure, QStringLiteral("TFormSimVr.PlayVideo() - Apertura del lettore video fallita "
                                      "- VideoType: ") +
                           enumName(type) + QStringLiteral(" - NomeFile: ") + file + QStringLiteral(" - ") + error});
}

void reportCrossroads(const QString& problem) {
    const QString detail = QStringLiteral("Errore: Incroci animati quiz > ") + problem;
    WriteLog(QString(), 2, QStringLiteral("TFormSimVr.PlayVideo() > ") + detail);
    messages().vTShowMessage(nullptr, {QStringLiteral("Errore durante la visualizzazione della procedenza animata."),
                                       QStringLiteral("TFormSimVr.PlayVideo() - ") + detail});
}

} // namespace

// The table writes straight into the plan's start and end. The plan's file is left alone, so a
// failed lookup costs the marks and not the clip.
void markCrossroads(TClipPlan& plan, const TCrossroadsTable& table) {
    if (!table) {
        plan.start = 0;
        plan.end = 0;
        reportCrossroads(QStringLiteral("Il database dbCross ") + installPaths().PathPrg +
                         QStringLiteral("rk_cross.cds non è aperto."));
    } else if (!table(plan.number, plan.start, plan.end)) {
        // Whatever the table left in the marks, the clip plays whole.
        plan.start = 0;
        plan.end = 0;
        reportCrossroads(QStringLiteral("l'incrocio: ") + plan.number +
                         QStringLiteral(" non è localizzabile nel dbCross."));
    }
}

bool playClip(TVideoType type, const TClipPlan& plan, const TClipPlayer& player) {
    WriteLog(QString(), 5,
             QStringLiteral("TFormSimVr.PlayVideo() > Avvio contributo video - VideoType: ") + enumName(type));
    if (plan.file.played.isEmpty())
        return false; // a name refused, and logged, when the clip was planned
    // This tests the lookup made at planning and does not look at the disk again. A file removed
    // since then passes here, fails to open below and goes through reportFailure.
    if (!plan.file.exists()) {
        reportMissing(type, plan.file.played);
        return false;
    }
    // The reader belongs to this function until the move gives it to the player, so it must not be
    // used after that call. The order of the tests matters: the file is opened first, and an unset
    // player is caught before it could be called.
    auto clip = std::make_unique<platform::MaskedClipReader>(plan.file.existing);
    QString error;
    if (!clip->open(QIODevice::ReadOnly))
        error = clip->errorString();
    else if (!player)
        error = QStringLiteral("lettore video non disponibile");
    else if (player(std::move(clip), plan, error))
        return true;
    reportFailure(type, plan.file.played, error);
    return false;
}
