/*
 * Runs the quiz form's question cycle. Esercitazione chooses a question, moves the master to it
 * and hands its contents to the listener, which does the drawing and the sound.
 * RispostaAllaDomandaCorrente then checks and stores the answer and either calls Esercitazione
 * again or shows the correction. PermessoDiRispondere opens once a question is shown and closes
 * when an answer is taken for recording; BloccoCommento holds answers off while a correction is on
 * screen. IdDomandaAllievo remembers the question shown, and both data sets must stand on it
 * before an answer is written.
 */
#include "engine/Exercise.h"

#include "core/Globals.h"
#include "core/InstallPaths.h"
#include "core/Log.h"
#include "core/MessageService.h"
#include "core/StudentSession.h"
#include "core/TextTable.h"
#include "engine/Filtri.h"
#include "engine/QuizSession.h"
#include "engine/RandomDraw.h"
#include "platform/Clock.h"
#include "settings/Opzioni.h"
#include "toolbox/TrkTools.h"

namespace {

const QString kTag; // the quiz form logs without a tag

QString baseOption(const char* name) {
    return Opzioni.Param_EBase.GetParameter(QLatin1String(name));
}

QString boolWord(bool value) {
    return value ? QStringLiteral("True") : QStringLiteral("False");
}

QString fieldText(ClientDataSet& data, const char* name) {
    return data.FieldByName(QLatin1String(name)).AsString();
}

// The question text in the student's text language; a language without a column of its own in this
// master reads the Italian text rather than nothing.
QString testoNellaLingua(ClientDataSet& master) {
    // The number picks the column: 3 reads "Lingua3" if the master has it, while 0 goes straight
    // to "Testo".
    const int lingua = int(studentSession().InfoCustomAllievo.LinguaTxtDom);
    if (lingua != 0) {
        if (Field* field = master.FindField(QStringLiteral("Lingua") + QString::number(lingua)))
            return field->AsString();
    }
    return fieldText(master, "Testo");
}

// The review modes are tested as a range, so this depends on the order of the enumerators: a mode
// placed between mqRevAm and mqRevD would play its audio too.
bool autoPlaysQuestion() {
    return baseOption("PAutoAudioPlayBase") == QLatin1String("Abilitata") &&
           (studentSession().ModoQuiz == mqAuto || studentSession().ModoQuiz == mqAm ||
            (studentSession().ModoQuiz >= mqRevAm && studentSession().ModoQuiz <= mqRevD) ||
            IsModalitaSuperCD(studentSession().ModoQuiz));
}

// For Blocco "12" and Domanda "3" this looks for Explain/12_3_00 with either extension. PathVid is
// joined without a separator, so it has to end with one.
bool explainVideoExists(ClientDataSet& master) {
    const QString base = installPaths().PathVid + QStringLiteral("Explain/") + fieldText(master, "Blocco") +
                         QLatin1Char('_') + fieldText(master, "Domanda") + QStringLiteral("_00");
    return rkTools.rkFileExists(base + QStringLiteral(".RKS")) || rkTools.rkFileExists(base + QStringLiteral(".MP4"));
}

} // namespace

// The words are compared exactly, and anything else, an empty option included, means no check at
// the end of a block.
TMsgVerifyEndSk typeVerifyEndSkFromOptions() {
    const QString word = baseOption("PStopVerificaSk");
    if (word == QLatin1String("Abilitata"))
        return mesModalPopup;
    if (word == QLatin1String("Finestra"))
        return mesDialogMsg;
    if (word == QLatin1String("Temporizzata"))
        return mesTimePopup;
    return mesNone;
}

TExercise::TExercise(QuizSession& session, RandomDraw& draw, ExerciseListener& listener)
    : m_session(session), m_draw(draw), m_listener(listener) {}

bool TExercise::startSequence() {
    // A correction left on screen by the previous sequence must not lock the new one.
    BloccoCommento = false;
    ProgressivoDomanda = 0;
    // With the block count at 0, the first practice question satisfies 1 > perBlock * 0 in
    // showChosen, which opens block 1.
    ProgressivoScheda = 0;
    ErroriPerScheda = 0;
    ErroriInTotale = 0;
    TempoPerScheda = platform::clock().now();
    return Esercitazione(0);
}

bool TExercise::Esercitazione(int IdDomanda) {
    m_listener.clearComment();
    rkTools.SvuotaCodaMousekey();
    // Stays closed until showChosen has the new question on screen, so none of the early returns
    // below leaves an old question open to answers.
    PermessoDiRispondere = false;
    // No sequence, or a hidden quiz form, is not a failure: there is nothing to show and the
    // result is still true.
    if (studentSession().TipoSequenza == tsNulla || !m_listener.quizFormVisible())
        return true;

    ClientDataSet& master = m_session.CdsMaster();
    ClientDataSet* archive = m_session.CdsAllievo();
    const int viewCount = archive && archive->Active() ? archive->RecordCount() : 0;
    WriteLog(kTag, 5,
             QStringLiteral("TFormSimVr.Esercitazione > Begin esercitazione... - TipoSequenza: %1 - "
                            "CdsAllievo.RecordCount: %2 - ModalitàQuiz: %3")
                 .arg(enumName(studentSession().TipoSequenza))
                 .arg(viewCount)
                 .arg(enumName(studentSession().ModoQuiz)));

    const int perBlock = GetNumDomXScheda(studentSession().ModoQuiz);
    TypeVerifyEndSk = typeVerifyEndSkFromOptions();
    // The finished block is reported before the next question is chosen, while its errors and
    // start time are still in place. With 40 questions a block, 40 == 40 * 1 reports block 1, and
    // showChosen resets the figures when question 41 comes up.
    if (ProgressivoScheda > 0 && ProgressivoDomanda == perBlock * ProgressivoScheda)
        m_listener.verificaFineScheda(
            {TypeVerifyEndSk, ErroriPerScheda, ErroriInTotale, ProgressivoScheda, TempoPerScheda});

    // The code after this test, showExhausted, chooseQuestion and showChosen included,
    // dereferences the archive without checking it again.
    if (!master.Active() || !archive || !archive->Active()) {
        const QString files = QStringLiteral(" - File db Master: %1 - File db Allievo: %2")
                                  .arg(master.FileName(), archive ? archive->FileName() : QString());
        WriteLog(kTag, 2,
                 QStringLiteral("TFormSimVr.Esercitazione > Errore durante l'esercitazione - Database non attivi - "
                                "Tipo sequenza: %1%2 - CdsAllievo.RecordCount: %3 - CdsMaster.RecordCount: %4")
                     .arg(enumName(studentSession().TipoSequenza), files)
                     .arg(viewCount)
                     .arg(master.Active() ? master.RecordCount() : 0));
        messages().vTShowMessage(nullptr, {QStringLiteral("È avvenuto un errore durante l'esercitazione."),
                                           QStringLiteral("TFormSimVr.Esercitazione - Database non attivi - Tipo "
                                                          "sequenza: ") +
                                               enumName(studentSession().TipoSequenza) + files});
        return false;
    }

    // An empty view means that a practice has run out of questions, which is a normal end. An exam
    // goes on, because its questions come from the sheet and not from the view.
    if (archive->IsEmpty() && studentSession().TipoSequenza != tsEsame) {
        showExhausted();
        return true;
    }

    const int id = chooseQuestion(IdDomanda);
    // Stored before the question is shown, because realign and consistent later measure the
    // archive against it.
    IdDomandaAllievo = id;
    const bool result = showChosen(id, perBlock);
    WriteLog(kTag, 5,
             QStringLiteral("TFormSimVr.Esercitazione > End esercitazione = %1 - IdDomanda(IdMaster): %2")
                 .arg(boolWord(result))
                 .arg(id));
    return result;
}

// Runs without a question on screen: PermessoDiRispondere is still false here, so an answer given
// now is ignored.
void TExercise::showExhausted() {
    m_listener.impostaPannelloRisposte(false, false);
    m_listener.pulisciInterfaccia();
    m_listener.scriviInfoDomanda(QString(), sessionText(Txt::Esercitazione), sessionText(Txt::DomandeEsauriteAltroTipo),
                                 QString());
    WriteLog(kTag, 5,
             QStringLiteral("TFormSimVr.Esercitazione > Esercitazione: Domande esaurite - TipoSequenza: %1 - "
                            "CdsAllievo.RecordCount: %2")
                 .arg(enumName(studentSession().TipoSequenza))
                 .arg(m_session.CdsAllievo()->RecordCount()));
}

// An explicit identifier wins, then the exam sheet, then the archive's current record, and last a
// random draw. A result of 0 names no question and makes showChosen report the error.
int TExercise::chooseQuestion(int IdDomanda) {
    ClientDataSet& archive = *m_session.CdsAllievo();
    const auto current = [&archive] { return archive.FieldByName(QStringLiteral("IdMaster")).AsInteger(); };
    if (IdDomanda != 0) {
        archive.Locate(QStringLiteral("IdMaster"), IdDomanda);
        return IdDomanda;
    }
    if (studentSession().TipoSequenza == tsEsame) {
        // A position outside the sheet names no question, which the master lookup then reports.
        if (IdDomandaEsame < 1 || IdDomandaEsame > TArrDomandeEsame::MaxPosizioni)
            return 0;
        const int id = m_session.ArrDomandeEsame()[IdDomandaEsame].IdMaster;
        archive.Locate(QStringLiteral("IdMaster"), id);
        return id;
    }
    // These practices take the record under the archive's cursor, so the order of the view sets
    // the order of the questions.
    if (studentSession().TipoSequenza == tsDifficile || studentSession().TipoOrdineSq == toArgSequenziale)
        return current();
    int nRec = 0;
    return m_draw.IndiceDomandaRandom(archive, studentSession().TipoSequenza, false, 0, nRec);
}

void TExercise::reportExerciseError(const QString& logDetail, const QString& technical) {
    WriteLog(kTag, 2, QStringLiteral("TFormSimVr.Esercitazione > Errore durante l'esercitazione - ") + logDetail);
    messages().vTShowMessage(nullptr, {QStringLiteral("È avvenuto un errore durante l'esercitazione."),
                                       QStringLiteral("TFormSimVr.Esercitazione - ") + technical});
}

bool TExercise::showChosen(int id, int perBlock) {
    ClientDataSet& master = m_session.CdsMaster();
    ClientDataSet& archive = *m_session.CdsAllievo();
    // The lookup also moves the master to the question, and everything read from the master below
    // depends on that. An identifier of 0 is refused without a search.
    if (id == 0 || !master.Locate(QStringLiteral("Id"), id)) {
        reportExerciseError(QStringLiteral("L'IdDomanda dell'allievo, non trova corrispondenze nel db Master - Tipo "
                                           "sequenza: %1 - IdDomanda: %2 - CdsAllievo.RecordCount: %3 - "
                                           "CdsMaster.RecordCount: %4")
                                .arg(enumName(studentSession().TipoSequenza))
                                .arg(id)
                                .arg(archive.RecordCount())
                                .arg(master.RecordCount()),
                            QStringLiteral("IdDomanda allievo non trovato nel db Master - Tipo sequenza: %1 - "
                                           "IdDomanda: %2")
                                .arg(enumName(studentSession().TipoSequenza))
                                .arg(id));
        return false;
    }

    int total = perBlock;
    if (studentSession().TipoSequenza == tsEsame) {
        ProgressivoDomanda = IdDomandaEsame;
    } else {
        // Computed before the increment, so it adds the records in the view to the questions
        // already counted: 30 records after 5 questions make 35, and the form shows "6 / 35".
        total = archive.RecordCount() + ProgressivoDomanda;
        ++ProgressivoDomanda;
        // With 40 questions a block, question 41 is past 40 * 1 and opens block 2 with its own
        // error count and start time. ErroriInTotale keeps running across blocks.
        if (ProgressivoDomanda > perBlock * ProgressivoScheda) {
            ++ProgressivoScheda;
            ErroriPerScheda = 0;
            TempoPerScheda = platform::clock().now();
        }
    }

    TQuestionShown shown;
    shown.idMaster = id;
    shown.testo = testoNellaLingua(master);
    shown.figura = fieldText(master, "Figura");
    shown.difficolta = archive.FieldByName(QStringLiteral("Difficolta")).AsInteger();
    shown.videoVisible = !fieldText(master, "Video3").isEmpty() || StatoDebug == 2;
    shown.rispostaGiusta = master.FieldByName(QStringLiteral("Risposta")).AsBoolean();
    const bool underReview = m_listener.reviewPanelVisible() || m_listener.reviewButtonsVisible();
    // Help is tested before the review, so with the option on a practice question shows its help
    // material even while the review controls are visible. Exam questions skip this branch.
    if (studentSession().TipoSequenza != tsEsame && baseOption("PVisualizzaAiuto") == QLatin1String("Abilitato")) {
        shown.material = TQuestionMaterial::Help;
        shown.materialFoto = fieldText(master, "Foto2");
        shown.materialTesto = fieldText(master, "Aiuto");
        shown.materialVideo = !fieldText(master, "Video2").isEmpty() || StatoDebug == 2;
    } else if (underReview) {
        shown.material = TQuestionMaterial::ExamReview;
        shown.materialFoto = fieldText(master, "Foto1");
        shown.materialTesto = fieldText(master, "Commento");
        m_listener.scriviInfoDomanda(QStringLiteral("Risposta"), sessionText(Txt::Risposta),
                                     sessionText(Txt::ErroreInveceLaRisposta) +
                                         TrkToolsText::BoolToVF(shown.rispostaGiusta) + QLatin1Char('!'),
                                     QString());
    }
    m_listener.showQuestion(shown);

    // While the review panel shows, the right answer written above must stay, so the student's
    // name and the counter do not replace it.
    if (!m_listener.reviewPanelVisible())
        m_listener.scriviInfoDomanda(QStringLiteral("Domanda"),
                                     sessionText(Txt::Allievo) + studentSession().InfoCustomAllievo.Cogn_Allievo +
                                         QLatin1Char(' ') + studentSession().InfoCustomAllievo.Nome_Allievo,
                                     QStringLiteral("%1 / %2").arg(ProgressivoDomanda).arg(total),
                                     fieldText(master, "Blocco"));
    m_listener.impostaPannelloRisposte(true, true);

    if (autoPlaysQuestion()) {
        m_listener.playQuestionAudio();
        if (m_listener.reviewPanelVisible())
            m_listener.playReviewComment();
    }
    // Opened last, once the question and its answer panel have been passed to the listener.
    PermessoDiRispondere = true;
    return true;
}

// An answer passes the guards, is matched to its record, and is stored before any feedback
// appears. Ignored and NotRecorded leave the archive untouched, and so does Inconsistent; Failed
// means that the write was given up and cancelled where editing had begun.
TAnswerOutcome TExercise::RispostaAllaDomandaCorrente(bool InputRisposta, bool Dubbia) {
    m_listener.closeHelpVideo();
    rkTools.SvuotaCodaMousekey();
    m_listener.hideBlockPanel();

    ClientDataSet* archive = m_session.CdsAllievo();
    if (!PermessoDiRispondere || !archive || !archive->Active() || archive->IsEmpty() ||
        studentSession().TipoSequenza == tsNulla || BloccoCommento) {
        TrkToolsText::Delay(20);
        return TAnswerOutcome::Ignored;
    }
    // The sheet under review was scored and stored when it ended; its toggles only show the answers.
    if (studentSession().TipoSequenza == tsEsame)
        return TAnswerOutcome::NotRecorded;

    // Closed before the answer is processed, so a second press on the same question ends as
    // Ignored in the test above.
    PermessoDiRispondere = false;
    m_listener.stopAudio();
    m_listener.impostaPannelloRisposte(true, false);
    realign();

    ClientDataSet& master = m_session.CdsMaster();
    const bool rispostaGiusta = master.FieldByName(QStringLiteral("Risposta")).AsBoolean();
    // Right means agreeing with the master, not answering true: false to a question whose Risposta
    // is false is right.
    const bool right = InputRisposta == rispostaGiusta;
    // Tested before the write, so that an answer cannot land on another question's record.
    if (!consistent(QStringLiteral("Esercitazione di base: incongruenza id Master/Allievo - ")))
        return TAnswerOutcome::Inconsistent;
    if (!writeAnswer(right, Dubbia)) {
        const QString values =
            QStringLiteral("InputRisposta: %1 - Dubbia: %2").arg(boolWord(InputRisposta), boolWord(Dubbia));
        WriteLog(kTag, 2,
                 QStringLiteral("TFormSimVr.RispostaAllaDomandaCorrente() > Errore di archiviazione risposta data - ") +
                     values + QStringLiteral(" - Eccezione: ") + archive->ErrorString());
        messages().vTShowMessage(nullptr,
                                 {QStringLiteral("È avvenuto un errore durante l'archiviazione della risposta."),
                                  QStringLiteral("TFormSimVr.RispostaAllaDomandaCorrente() -  ") + values +
                                      QStringLiteral(" - ") + archive->ErrorString()});
        return TAnswerOutcome::Failed;
    }

    // With the option on, a right answer marked doubtful still gets the correction screen; without
    // the mark, or with the option off, it moves straight on.
    const bool commentoSuDubbia = Dubbia && baseOption("PCommentoSuDubbie") == QLatin1String("Abilitata");
    if (right && !commentoSuDubbia) {
        m_listener.scriviInfoDomanda(QString(), sessionText(Txt::Risposta), sessionText(Txt::RispostoCorrettamente),
                                     QString());
        m_listener.pulisciInterfaccia();
        // The next question is shown inside this call and its result is not passed on, so
        // NextQuestion is also the outcome when the practice has just run out.
        Esercitazione(0);
        return TAnswerOutcome::NextQuestion;
    }
    showCorrectionOf(right, commentoSuDubbia);
    return TAnswerOutcome::Correction;
}

// Brings both data sets back to the question shown if the archive's cursor has moved away from it.
// The master is searched only after the archive has been found. A failure is just logged here, and
// shown at debug state 2; it is consistent, called next, that stops the answer.
void TExercise::realign() {
    ClientDataSet& master = m_session.CdsMaster();
    ClientDataSet& archive = *m_session.CdsAllievo();
    if (archive.FieldByName(QStringLiteral("IdMaster")).AsInteger() == IdDomandaAllievo)
        return;
    const bool moved = archive.Locate(QStringLiteral("IdMaster"), IdDomandaAllievo) &&
                       master.Locate(QStringLiteral("Id"), IdDomandaAllievo);
    if (moved) {
        if (StatoDebug != 0)
            PlayBeep(4);
        return;
    }
    WriteLog(kTag, 1,
             QStringLiteral("TFormSimVr.RispostaAllaDomandaCorrente() > Attenzione! IdDomandaAllievo (%1) <> "
                            "CdsAllievo.IdMaster (%2) - CdsMaster.Id: %3")
                 .arg(IdDomandaAllievo)
                 .arg(fieldText(archive, "IdMaster"), fieldText(master, "Id")));
    if (StatoDebug == 2) {
        QStringList lines{QStringLiteral("PROBLEMA! tentativo di riallineamento master/allievo fallito."), QString(),
                          QStringLiteral("IdDomandaAllievo: %1").arg(IdDomandaAllievo),
                          QStringLiteral("CdsMaster.Id: %1, CdsAllievo.idMaster: %2")
                              .arg(fieldText(master, "Id"), fieldText(archive, "IdMaster")),
                          QString()};
        for (const char* name : {"Blocco", "Domanda", "Risposta", "Indice"})
            lines << QStringLiteral("CdsMaster.%1: %2, CdsAllievo.%1: %3")
                         .arg(QLatin1String(name), fieldText(master, name), fieldText(archive, name));
        lines << QStringLiteral("TFormSimVr.RispostaAllaDomandaCorrente()");
        messages().vTShowMessage(nullptr, lines);
    }
}

// Compares answer, block and question number between the two data sets, and the archive's
// identifier with the question shown. "Indice" appears in the log but does not affect the result.
bool TExercise::consistent(const QString& detailPrefix) {
    ClientDataSet& master = m_session.CdsMaster();
    ClientDataSet& archive = *m_session.CdsAllievo();
    const auto field = [](ClientDataSet& data, const char* name) -> Field& {
        return data.FieldByName(QLatin1String(name));
    };
    if (field(master, "Risposta").AsBoolean() == field(archive, "Risposta").AsBoolean() &&
        field(master, "Blocco").AsString() == field(archive, "Blocco").AsString() &&
        field(master, "Domanda").AsInteger() == field(archive, "Domanda").AsInteger() &&
        field(archive, "IdMaster").AsInteger() == IdDomandaAllievo)
        return true;

    QString detail = QStringLiteral("TipoSequenza: %1 - IdDomandaAllievo: %2 - CdsAllievo.IdMaster: %3 | "
                                    "CdsMaster.Id: %4 -  - ")
                         .arg(enumName(studentSession().TipoSequenza))
                         .arg(IdDomandaAllievo)
                         .arg(fieldText(archive, "IdMaster"), fieldText(master, "Id"));
    QStringList pairs;
    for (const char* name : {"Blocco", "Domanda", "Risposta", "Indice"})
        pairs << QStringLiteral("CdsMaster.%1: %2 | CdsAllievo.%1: %3")
                     .arg(QLatin1String(name), fieldText(master, name), fieldText(archive, name));
    detail += pairs.join(QStringLiteral(" - "));
    WriteLog(kTag, 3, QStringLiteral("TFormSimVr.RispostaAllaDomandaCorrente() > ") + detailPrefix + detail);
    // For the message box each " - " becomes a line break, so "A - B" is shown on two lines; the
    // log keeps the single line.
    if (StatoDebug != 0)
        messages().vTShowMessage(
            nullptr, {QStringLiteral("Problemi di corrispondenza indici master/allievo."),
                      QString(QStringLiteral("TFormSimVr.RispostaAllaDomandaCorrente() - ") + detailPrefix + detail)
                          .replace(QStringLiteral(" - "), QStringLiteral("<br>"))});
    return false;
}

// One time stamp for every date of the answer, so the pairs of one answer always agree.
bool TExercise::writeAnswer(bool right, bool Dubbia) {
    ClientDataSet& archive = *m_session.CdsAllievo();
    const QDateTime now = platform::clock().now();
    // Writes a date and its result as one pair and stops at the first field that refuses its
    // value.
    const auto pair = [&archive, &now](const QString& dateField, const QString& resultField, bool result) {
        return archive.FieldByName(dateField).SetAsDateTime(now) &&
               archive.FieldByName(resultField).SetAsBoolean(result);
    };
    if (!archive.Edit())
        return false;
    bool written = pair(CampoDataSequenza(studentSession().TipoSequenza),
                        CampoRisultatoSequenza(studentSession().TipoSequenza), right);
    // A wrong answer in these practices is also filed among the errors: one given in tsNormale
    // writes its own pair and then dtErrori with rsErrori false. In the other sequences no
    // separate error pair is added.
    if (!right && (studentSession().TipoSequenza == tsNormale || studentSession().TipoSequenza == tsDifficile ||
                   studentSession().TipoSequenza == tsDubbia))
        written = written && pair(QStringLiteral("dtErrori"), QStringLiteral("rsErrori"), false);
    // The doubt is recorded as false whether or not the answer was right.
    if (Dubbia)
        written = written && pair(QStringLiteral("dtDubbie"), QStringLiteral("rsDubbie"), false);
    // All pairs are posted together or none: a refused field or a failed Post cancels the whole
    // edit.
    if (!written || !archive.Post()) {
        archive.Cancel();
        return false;
    }
    // On disk at once: whatever happens to the program next, no answer given before this one is
    // lost, and this one only when the program dies while it is written.
    m_session.SaveDatabaseAllievo();
    // Counted after the save, so an answer that could not be stored does not add to the errors.
    if (!right) {
        ++ErroriPerScheda;
        ++ErroriInTotale;
    }
    return true;
}

// Called for a wrong answer, or for a right one marked doubtful with the comment option on. Texts
// and media come from the master, which must still stand on the question answered.
void TExercise::showCorrectionOf(bool right, bool commentoSuDubbia) {
    ClientDataSet& master = m_session.CdsMaster();
    TCorrection correction;
    correction.right = right;
    correction.rispostaGiusta = master.FieldByName(QStringLiteral("Risposta")).AsBoolean();
    const QString answer = TrkToolsText::BoolToVF(correction.rispostaGiusta) + QLatin1Char('!');
    if (right)
        m_listener.scriviInfoDomanda(QStringLiteral("Ok"), sessionText(Txt::Risposta),
                                     sessionText(Txt::SiLaRisposta) + answer, QString());
    else
        m_listener.scriviInfoDomanda(QStringLiteral("Risposta"), sessionText(Txt::Risposta),
                                     sessionText(Txt::ErroreInveceLaRisposta) + answer, QString());
    correction.foto1 = fieldText(master, "Foto1");
    correction.figura = fieldText(master, "Figura").trimmed();
    correction.commento = fieldText(master, "Commento").trimmed();
    // False just for the right but doubtful answer; a wrong one fills the panel.
    correction.fillCommentPanel = !(right && commentoSuDubbia);
    correction.videoVisible = !fieldText(master, "Video1").isEmpty() || explainVideoExists(master) || StatoDebug == 2;
    // Set before the listener shows anything, so that answers arriving from then on are ignored
    // until the correction is dismissed.
    BloccoCommento = true;
    m_listener.showCorrection(correction);
    // Narrower than autoPlaysQuestion: the review modes and the IsModalitaSuperCD ones are not
    // tested here.
    if (baseOption("PAutoAudioPlayBase") == QLatin1String("Abilitata") &&
        (studentSession().ModoQuiz == mqAuto || studentSession().ModoQuiz == mqAm))
        m_listener.playCommentAudio();
}

// Does nothing until a first question has been counted, so it cannot start a practice by itself.
void TExercise::ProssimaDomanda() {
    if (ProgressivoDomanda <= 0)
        return;
    m_listener.stopAudio();
    m_listener.closeHelpVideo();
    m_listener.pulisciInterfaccia();
    // Without this the next question would appear, but every answer to it would be ignored.
    BloccoCommento = false;
    Esercitazione(0);
}

void TExercise::SaltaDomanda() {
    // Only a question waiting for its answer can be passed over: a correction on screen, an exam
    // review or no sequence at all would lose their place.
    if (!PermessoDiRispondere || BloccoCommento || ProgressivoDomanda <= 0 || studentSession().TipoSequenza == tsEsame)
        return;
    ClientDataSet* archive = m_session.CdsAllievo();
    // Outside the "Mista" order the cursor has to move on, because chooseQuestion may take the
    // current record and would offer the skipped question again.
    if (archive && Opzioni.Param_EBase.GetParameter(QStringLiteral("POrdineArgomento")) != QLatin1String("Mista"))
        archive->Next();
    // showChosen counts the next question up again, so it takes the number of the one skipped:
    // after passing over question 7, the new one is 7 too. No answer is written and no error is
    // counted.
    --ProgressivoDomanda;
    Esercitazione(0);
}
