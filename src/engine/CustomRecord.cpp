/*
 * Moves a student's custom settings between the session and the archive, in the direction Mode
 * gives. The session's InfoCustomAllievo is prepared first, then LeggiInfoCustom or
 * ScriviInfoCustom does the transfer with the archive's filter off, and filter and cursor are put
 * back before any failure is reported. After a success the session language follows the settings.
 */
#include "core/StudentSession.h"
#include "engine/QuizSession.h"

#include "core/Globals.h"
#include "core/Log.h"
#include "engine/SessionReport.h"
#include "students/InfoCustomRecord.h"

namespace {

// Reading starts from the defaults; the names come from the students list and stay.
void resetInfoCustomAllievo() {
    // Both names are copied out first because the assignment below replaces the whole structure.
    const QString cognome = studentSession().InfoCustomAllievo.Cogn_Allievo;
    const QString nome = studentSession().InfoCustomAllievo.Nome_Allievo;
    studentSession().InfoCustomAllievo = InfoCustomIniziale(studentSession().ModoQuiz);
    studentSession().InfoCustomAllievo.Cogn_Allievo = cognome;
    studentSession().InfoCustomAllievo.Nome_Allievo = nome;
}

} // namespace

bool QuizSession::ArkInfoCustomAllievo(ClientDataSet* ADataSet, TReadWrite Mode) {
    WriteLog(QString(), 5,
             QStringLiteral("TFormSimVr.ArkInfoCustomAllievo() - Begin informazioni custom allievo... - Mode: ") +
                 enumName(Mode) + QStringLiteral(" - File: ") + (ADataSet ? ADataSet->FileName() : QString()));
    // The reset comes before the archive is checked, so a read that fails early leaves defaults
    // rather than the settings of the student before.
    if (Mode == rwRead)
        resetInfoCustomAllievo();
    else if (OperateMode == omVtHome)
        studentSession().InfoCustomAllievo.LinguaTxtDom = static_cast<TLinguaggioId>(studentSession().IdLingua);

    // This exit gives false without calling ReportFailure, unlike a failed transfer further down.
    if (!ADataSet || !ADataSet->Active() || !ADataSet->FindField(QStringLiteral("Data")))
        return false;

    ClientDataSet& archive = *ADataSet;
    archive.DisableControls();
    // The place is taken before the filter changes. From DisableControls to EnableControls there
    // is no return, so the two stay paired.
    const ClientDataSet::Bookmark where = archive.GetBookmark();
    // Unfiltered already, the view stands: building it again is a pass over every record.
    const bool wasFiltered = archive.Filtered();
    if (wasFiltered)
        archive.SetFiltered(false);

    bool result = false;
    QString error;
    if (Mode == rwRead) {
        result = LeggiInfoCustom(archive, studentSession().InfoCustomAllievo);
        // The text language also picks the interface column, of which there are four.
        if (studentSession().InfoCustomAllievo.LinguaTxtDom > liSloveno)
            studentSession().InfoCustomAllievo.LinguaTxtDom = liItaliano;
        if (result && hooks.setQuizVolume)
            hooks.setQuizVolume(studentSession().InfoCustomAllievo.VolumeAuQuiz);
    } else {
        result = ScriviInfoCustom(archive, studentSession().InfoCustomAllievo);
        if (!result) {
            // The error text is fetched before Cancel, so that cancelling cannot disturb it.
            error = archive.ErrorString();
            archive.Cancel();
        }
    }

    // The filter goes back on before the bookmark is tested, since the test has to hold for the
    // view the caller will see. If the bookmark no longer holds, the cursor goes to the first
    // record.
    if (wasFiltered)
        archive.SetFiltered(true);
    if (archive.BookmarkValid(where))
        archive.GotoBookmark(where);
    else
        archive.First();
    archive.EnableControls();
    WriteLog(QString(), 5,
             QStringLiteral("TFormSimVr.ArkInfoCustomAllievo() - End informazioni custom allievo = ") +
                 TrueFalse(result));

    if (!result) {
        ReportFailure(QStringLiteral(
                          "TFormSimVr.ArkInfoCustomAllievo() > Errore di accesso ai dati InfoCustom dell'allievo. - ") +
                          error,
                      QStringLiteral("Errore durante l'accesso ai dati InfoCustom dell'allievo."),
                      QStringLiteral("TFormSimVr.ArkInfoCustomAllievo() - ") + error);
        return false;
    }
    // Topic titles come in the question-text language.
    if (studentSession().InfoCustomAllievo.LinguaTxtDom != studentSession().IdLingua) {
        // The session language is set before initMasterFiles runs, and later calls with the same
        // language skip this step.
        studentSession().IdLingua = studentSession().InfoCustomAllievo.LinguaTxtDom;
        initMasterFiles(studentSession().InfoCustomAllievo.ModalitaQuiz);
    }
    return true;
}
