/*
 * Drives one crossroads clip through a CrossPlayer and keeps its name, play range, position and
 * mode in CrossEngineInfo. Opening sets the range, then places the click areas or rewinds. Play,
 * pause and stop ask the player for its mode first and leave it alone when no clip is ready. The
 * owner joins in through hooks, which are tested before use.
 */
#include "crossroads/model/CrossEngine.h"

#include "core/Log.h"
#include "core/MessageService.h"
#include "settings/Opzioni.h"

#include <QFileInfo>

CrossEngine::CrossEngine(CrossPlayer& player) : m_player(player) {
    // The hook is looked up when the clip ends, so it may be set or changed after construction.
    m_player.onEnd = [this] {
        if (hooks.fine)
            hooks.fine();
    };
}

void CrossEngine::CrossEngineInit() {
    CrossEngineInfo.FileName.clear();
}

bool CrossEngine::CrossEngineOpen(const QString& NomeFile) {
    WriteLog(QString(), 5,
             QStringLiteral("TFormCross.CrossEngineOpen() > Display incocio - VideoEngine: ") +
                 Opzioni.Param_EBase.GetParameter(QStringLiteral("PVideoEngineCross")) +
                 QStringLiteral(" - NomeFile: ") + NomeFile);
    CrossEngineInfo.FileName = NomeFile;
    // The range begins just after as many frames as there are vehicles: with 3 vehicles it starts
    // at frame 4.
    CrossEngineInfo.StartPos = numeroVeicoli() + 1;
    CrossEngineInfo.EndPos = hooks.fineGiusta ? hooks.fineGiusta() : 0;
    CrossEngineInfo.Position = 0;
    QString error;
    if (!m_player.open(NomeFile, error)) {
        // After a failed open the name is empty and the mode is mpNotReady, so a later rewind or
        // play does nothing.
        ChiudiVideoFile(CrossEngineInfo.FileName);
        CrossEngineInfo.FileName.clear();
        CrossEngineInfo.Mode = mpNotReady;
        WriteLog(QString(), 2,
                 QStringLiteral("TFormCross.CrossEngineOpen() > Errore: Apertura videoplayer fallita "
                                "- CrossPlayer.FileName: ") +
                     NomeFile + QStringLiteral(" - Eccezione: ") + error);
        messages().vTShowMessage(
            nullptr, {QStringLiteral("È evvanuto un errore durante il caricamento della precedenza animata."),
                      QStringLiteral("TFormCross.CrossEngineOpen() - Errore: Apertura "
                                     "videoplayer fallita - file: ") +
                          NomeFile + QStringLiteral(" - ") + error});
        return false;
    }
    CrossEngineInfo.Length = m_player.length();
    // The end can be limited only now, because the length is known once the clip is open.
    m_player.setEnd(clamp(CrossEngineInfo.EndPos));
    // Placing the click areas rewinds the clip.
    if (hooks.posizionaHotspot)
        hooks.posizionaHotspot();
    else
        RiavvolgiCross();
    CrossEnginePosition(CrossEngineInfo.StartPos);
    return true;
}

TMPModes CrossEngine::CrossEngineMode() {
    CrossEngineInfo.Mode = m_player.mode();
    return CrossEngineInfo.Mode;
}

// With 100 frames, 120 becomes 99 and -5 becomes 0. While the length is 0 only negative frames are
// corrected.
int CrossEngine::clamp(int frame) const {
    const int length = m_player.length();
    if (frame < 0)
        return 0;
    return length > 0 && frame >= length ? length - 1 : frame;
}

// A negative Pos only reads the position; the two range methods below treat negative values in the
// same way.
int CrossEngine::CrossEnginePosition(int Pos) {
    if (CrossEngineMode() == mpNotReady)
        return CrossEngineInfo.Position = 0;
    if (Pos >= 0)
        m_player.seek(clamp(Pos));
    return CrossEngineInfo.Position = m_player.position();
}

int CrossEngine::CrossEngineStartPos(int Start) {
    if (Start >= 0)
        CrossEngineInfo.StartPos = clamp(Start);
    return CrossEngineInfo.StartPos;
}

int CrossEngine::CrossEngineEndPos(int Endp) {
    if (Endp >= 0) {
        CrossEngineInfo.EndPos = clamp(Endp);
        if (CrossEngineMode() != mpNotReady)
            m_player.setEnd(CrossEngineInfo.EndPos);
    }
    return CrossEngineInfo.EndPos;
}

int CrossEngine::GetCrossEngineLength() {
    return CrossEngineInfo.Length = m_player.length();
}

int CrossEngine::CrossEnginePlay() {
    if (CrossEngineMode() == mpNotReady)
        return 0;
    // A play from before the range starts at the range, as the media player's From does.
    if (m_player.position() < CrossEngineInfo.StartPos)
        m_player.seek(CrossEngineInfo.StartPos);
    m_player.play();
    CrossEngineMode();
    return 0;
}

int CrossEngine::CrossEnginePause() {
    if (CrossEngineMode() == mpPlaying)
        m_player.pause();
    CrossEngineMode();
    return 0;
}

int CrossEngine::CrossEngineStop() {
    if (CrossEngineMode() != mpNotReady)
        m_player.stop();
    CrossEngineMode();
    return 0;
}

void CrossEngine::RiavvolgiCross() {
    if (CrossEngineInfo.FileName.isEmpty())
        return;
    // The start is worked out anew on each rewind, so it follows the current number of vehicles.
    const int start = numeroVeicoli() + 1;
    CrossEngineInfo.StartPos = clamp(start);
    if (CrossEngineMode() == mpNotReady)
        return;
    m_player.stop();
    m_player.seek(CrossEngineInfo.StartPos);
    CrossEngineInfo.Position = CrossEngineInfo.StartPos;
    CrossEngineMode();
}

// May be called twice, as when the form is hidden and then destroyed: the second call finds no
// name and no open clip, and only runs the standby hook.
void CrossEngine::CloseCross() {
    if (hooks.standby)
        hooks.standby();
    // A copy, because ChiudiVideoFile clears the member while it still holds a reference to its
    // argument.
    const QString name = CrossEngineInfo.FileName;
    if (m_player.mode() != mpNotReady)
        m_player.close();
    if (!name.isEmpty())
        ChiudiVideoFile(name);
    CrossEngineInfo.FileName.clear();
    CrossEngineInfo.Mode = mpNotReady;
}

bool CrossEngine::ChiudiVideoFile(const QString& NomeFile) {
    if (!QFileInfo::exists(NomeFile))
        return false;
    // The clip was read through its masked reader, so there is nothing to mask again.
    CrossEngineInfo.FileName.clear();
    return true;
}
