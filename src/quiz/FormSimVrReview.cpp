/*
 * Leads the student through the wrong answers of an exam sheet. ApriCorrezioneEsame() puts the
 * review buttons in their starting state and, after a short delay, presses the forward button
 * itself. Each press copies the buttons into a TReviewButtons, lets the step function adjust it,
 * applies it and then moves by the returned step through naviga(). The scoring object does the
 * moving and reaches the widgets through callbacks.
 */
#include "core/StudentSession.h"
#include "quiz/FormSimVr.h"

#include "core/Globals.h"
#include "core/TextTable.h"
#include "quiz/FormSchedaEsame.h"
#include "widgets/KeyboardHandOver.h"
#include "widgets/SmoothPanel.h"

#include <QPushButton>
#include <QTimer>

namespace {

// The first wrong question comes a moment after the sheet has closed.
constexpr int kFirstErrorDelayMs = 200;

} // namespace

bool TFormSimVr::nuovaSchedaPossibile() {
    ClientDataSet* archive = m_session.CdsAllievo();
    // The null and Active() tests come first because the composer takes the archive by reference
    // and is meant to see an open one.
    return archive && archive->Active() && m_composer.NuovaSchedaPossibile(*archive);
}

TReviewButtons TFormSimVr::pulsantiRevisione() const {
    TReviewButtons buttons;
    // isVisibleTo() tells whether the button would show if the panel did, so the copy is right
    // even while SpDomEsame is hidden; isVisible() would then be false for its buttons.
    buttons.preVisible = BtErrorSimPre->isVisibleTo(SpDomEsame);
    buttons.preEnabled = BtErrorSimPre->isEnabled();
    buttons.preLeft = BtErrorSimPre->x();
    buttons.postVisible = BtErrorSimPost->isVisibleTo(SpDomEsame);
    buttons.postEnabled = BtErrorSimPost->isEnabled();
    buttons.postLeft = BtErrorSimPost->x();
    buttons.nuovaVisible = BtNuovaSchedaEsame->isVisibleTo(SpDomEsame);
    buttons.nuovaLeft = BtNuovaSchedaEsame->x();
    return buttons;
}

void TFormSimVr::impostaPulsantiRevisione(const TReviewButtons& buttons) {
    // The height is taken from one button and given to the three of them, which keeps them in
    // line; TReviewButtons carries left positions alone.
    const int top = BtErrorSimPost->y();
    BtErrorSimPre->move(buttons.preLeft, top);
    BtErrorSimPre->setEnabled(buttons.preEnabled);
    BtErrorSimPre->setVisible(buttons.preVisible);
    BtErrorSimPost->move(buttons.postLeft, top);
    BtErrorSimPost->setEnabled(buttons.postEnabled);
    BtErrorSimPost->setVisible(buttons.postVisible);
    BtNuovaSchedaEsame->move(buttons.nuovaLeft, top);
    BtNuovaSchedaEsame->setEnabled(true);
    BtNuovaSchedaEsame->setVisible(buttons.nuovaVisible);
}

void TFormSimVr::ApriCorrezioneEsame() {
    if (!isVisible())
        show();
    impostaPulsantiRevisione(reviewButtonsAtHandOver(nuovaSchedaPossibile()));
    // The count starts at the first error: with five wrong answers the caption ends in "1/5".
    SpDomEsame->setCaption(tableText(Txt::RevisioneErroreDomanda, studentSession().IdLingua) +
                           QStringLiteral("1/%1").arg(m_scoring.TotaleErroriSkeda));
    SpDomEsame->show();
    SpDomEsame->raise();
    SpNoVF->show();
    // With the form as context, the timer's call is dropped if the form is destroyed first. The
    // panel may also be hidden during the delay, hence the test inside.
    QTimer::singleShot(kFirstErrorDelayMs, this, [this] {
        if (!SpDomEsame->isVisible())
            return;
        takeKeyboard(this); // the sheet has closed
        // Going through the button's own handler brings up the first error by the same path as a
        // later click.
        BtErrorSimPostClick();
    });
}

void TFormSimVr::naviga(int step) {
    TNavigaHooks navigation;
    navigation.fermaAudio = [this] { stopAudio(); };
    navigation.impostaRisposta = [this](bool vero, bool falso) {
        TbRispostaV->setChecked(vero);
        TbRispostaF->setChecked(falso);
    };
    // Any one of the three being on screen counts as a review in progress, so the buttons must be
    // set before navigation starts.
    navigation.revisioneVisibile = [this] {
        return SpDomEsame->isVisible() || BtErrorSimPre->isVisible() || BtErrorSimPost->isVisible();
    };
    navigation.didascaliaRevisione = [this](const QString& caption) { SpDomEsame->setCaption(caption); };
    navigation.esercitazione = [this] {
        // The exercise keeps its own question index; it must take over the scoring's before
        // Esercitazione() runs, or it would work on the previous question.
        m_exercise.IdDomandaEsame = m_scoring.IdDomandaEsame;
        m_exercise.Esercitazione(0);
    };
    m_scoring.NavigaDomandaEsame(step, navigation);
}

void TFormSimVr::mostraRispostaData() {
    // "V" checks the true button and "F" the false one; any other text, such as an empty answer,
    // checks neither. IdDomandaEsame must be a valid index here.
    const QString svolta = m_session.ArrDomandeEsame()[m_scoring.IdDomandaEsame].Svolta;
    TbRispostaV->setChecked(svolta == QLatin1String("V"));
    TbRispostaF->setChecked(svolta == QLatin1String("F"));
}

void TFormSimVr::BtErrorSimPostClick() {
    TReviewButtons buttons = pulsantiRevisione();
    const int step = BtErrorSimPostStep(m_scoring, nuovaSchedaPossibile(), buttons);
    // Applied before naviga(), whose revisioneVisibile callback reads the visibility set here.
    impostaPulsantiRevisione(buttons);
    naviga(step);
}

void TFormSimVr::BtErrorSimPreClick() {
    TReviewButtons buttons = pulsantiRevisione();
    const int step = BtErrorSimPreStep(m_scoring, nuovaSchedaPossibile(), buttons);
    impostaPulsantiRevisione(buttons);
    naviga(step);
}

void TFormSimVr::BtNuovaSchedaEsameClick() {
    stopAudio();
    // Hiding the form also closes a running clip, through the hide filter set in
    // collegaPulsantiMedia().
    hide();
    // The review buttons go before the new sheet is loaded, so that it doesn't start with those of
    // the old one.
    for (QWidget* button : {BtNuovaSchedaEsame, BtErrorSimPre, BtErrorSimPost})
        button->hide();
    CaricaDomanda(studentSession().CodiceAllievo, tsEsame);
}
