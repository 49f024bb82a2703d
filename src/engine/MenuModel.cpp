/*
 * Keeps the state of the menu: which panels are open or locked, how the buttons look, and the
 * choice held in OutMenuSs, OutmenuTs and OutMenuOs. A show runs beginShow, applyCounts and
 * finishShow in that order, since each builds on the panel states left by the one before. Clicks
 * change the choice and the colours together and end in AbilitaBtOk; keyRelease leads to the same
 * click methods. The colours are state too, as baseChosen reads them.
 */
#include "engine/MenuModel.h"

#include "engine/ConteggioDomande.h"

#include <Qt>

namespace {

// Both tables are read with the index of the base button, so their order must follow base[].
constexpr TMenuSelected kBaseChoice[4] = {msNormali, msDifficili, msDubbie, msErrori};
constexpr TTipoSequenza kBaseKind[4] = {tsNormale, tsDifficile, tsDubbia, tsErrore};

void choose(MenuModel::Look& look) {
    look.color = MenuModel::kChosen;
    look.text = MenuModel::kChosenText;
}

void rest(MenuModel::Look& look, quint32 color) {
    look.color = color;
    look.text = MenuModel::kRestText;
}

} // namespace

MenuModel::ExamConstraint MenuModel::constraintFor(TOperateModes mode, const QString& typeOption,
                                                   const QString& countOption) {
    // The custom key sets no minimum, so having done no question yet does not bar the exam.
    if (mode == omCustomKey)
        return {tsNormale, 0};
    // The count choices carry blanks round the number.
    return {typeOption == QLatin1String("Normali") ? tsNormale : tsDifficile, countOption.trimmed().toInt()};
}

void MenuModel::beginShow() {
    EpBase = {true, true, false};
    EpEsame = {true, false, false};
    EpMultimedia = {true, false, false};
}

void MenuModel::applyCounts(const TConteggioDomande& c, ExamConstraint constraint, int maxSchede) {
    const int openDubbie = c.ErrateDubbie;
    const int openErrori = c.ErrateErrori;
    // Shows what is left: 120 questions with 45 done give "75". The last two base badges show the
    // open doubtful and wrong answers directly.
    base[0].badge = QString::number(c.TotNormali - c.SvolteNormali);
    base[1].badge = QString::number(c.TotDifficili - c.SvolteDifficili);
    base[2].badge = QString::number(openDubbie);
    base[3].badge = QString::number(openErrori);
    exam.badge = QString::number(c.TotEsame - c.SvolteEsame);

    const int doneForExam = constraint.base == tsNormale ? c.SvolteNormali : c.SvolteDifficili;
    // Needs both an exam left and enough questions done in the constraint's kind: with a minimum
    // of 30, 29 done keep the button disabled.
    exam.enabled = exam.badge != QLatin1String("0") && doneForExam >= constraint.minDomande;
    if (!exam.enabled) {
        rest(exam, kOtherRest);
        EpEsame.enabled = false;
    }

    base[0].enabled = c.SvolteNormali < c.TotNormali;
    base[1].enabled = c.SvolteDifficili < c.TotDifficili;
    base[2].enabled = openDubbie > 0;
    base[3].enabled = openErrori > 0;
    const bool anyBase = base[0].enabled || base[1].enabled || base[2].enabled || base[3].enabled;
    // With nothing left in the four kinds the panel is locked, except in the stick edition, where
    // it stays enabled.
    if (!anyBase && !stickEdition)
        EpBase = {false, false, true};
    else
        EpBase.enabled = true;

    // The limit is exclusive: with maxSchede 40, 39 sheets keep the panel enabled and 40 lock it.
    // A blank NumSchede reads as 0.
    if (c.NumSchede.trimmed().toInt() < maxSchede)
        EpEsame.enabled = true;
    else
        EpEsame = {false, false, true};

    // Once both question panels are shut, the multimedia panel is locked with them, even if media
    // are present.
    esauriteShown = !EpBase.enabled && !EpEsame.enabled;
    if (esauriteShown)
        EpMultimedia = {false, false, true};
    else if (mediaPresent)
        EpMultimedia.enabled = true;
}

void MenuModel::finishShow(bool crossroads, bool video) {
    // Follows the state applyCounts has just set, so a panel with no questions left does not open.
    EpBase.expanded = EpBase.enabled;
    EpMultimedia.expanded = false;
    // The stick edition keeps the exam panel open and returns before the multimedia buttons are
    // set.
    if (stickEdition) {
        EpEsame.enabled = true;
        EpEsame.expanded = true;
        return;
    }
    // Reopened after the count: a panel locked by the sheet limit keeps its lock, and an exam
    // button stopped by the access constraint stays disabled.
    EpEsame.enabled = true;
    EpEsame.expanded = false;
    multimedia[0].enabled = crossroads;
    multimedia[1].enabled = video;
    if (!crossroads && !video) {
        EpMultimedia = {false, false, true};
    } else if (!EpBase.locked && !EpEsame.locked) {
        EpMultimedia.enabled = true;
        EpMultimedia.locked = false;
    }
}

void MenuModel::restColours() {
    for (Look& look : base)
        rest(look, kBaseRest);
    for (Look& look : order)
        rest(look, kDimmed);
    rest(exam, kOtherRest);
    for (Look& look : multimedia)
        rest(look, kOtherRest);
}

void MenuModel::AzzeraSelezione() {
    // The choice is cleared together with the colours; baseChosen would otherwise still report a
    // button as chosen.
    OutMenuSs = msNone;
    OutmenuTs = tsNulla;
    OutMenuOs = toNulla;
    restColours();
    AbilitaBtOk();
}

void MenuModel::AbilitaBtOk() {
    const bool basic =
        OutmenuTs == tsNormale || OutmenuTs == tsDifficile || OutmenuTs == tsDubbia || OutmenuTs == tsErrore;
    // A base kind also needs an order. Exam and multimedia choices are complete without one, so
    // video with toNulla enables OK.
    okEnabled = OutMenuSs != msNone && (!basic || OutMenuOs != toNulla);
}

bool MenuModel::baseChosen() const {
    for (const Look& look : base) {
        // A choice colours one base button as chosen and dims the other three, so a colour other
        // than the resting one proves that a choice was made.
        if (look.color != kBaseRest)
            return true;
    }
    return false;
}

void MenuModel::baseClick(int index) {
    if (index < 0 || index > 3)
        return;
    OutMenuSs = kBaseChoice[index];
    OutmenuTs = kBaseKind[index];
    // Dims the other three; the clicked button gets its chosen colour further down.
    for (int i = 0; i < 4; ++i)
        rest(base[i], i == index ? kBaseRest : kDimmed);
    rest(exam, kOtherRest);
    for (Look& look : multimedia)
        rest(look, kOtherRest);
    // An order picked earlier survives a change of kind. Without one, both order buttons are lit
    // to show that they can now be pressed.
    if (OutMenuOs == toNulla) {
        for (Look& look : order)
            rest(look, kBaseRest);
    }
    choose(base[index]);
    AbilitaBtOk();
}

void MenuModel::orderClick(int index) {
    // Cleared first, so that baseClick below treats the order as open and an order is set again
    // only if a kind is chosen.
    OutMenuOs = toNulla;
    rest(exam, kOtherRest);
    if (!baseChosen()) {
        // Pressing an order first picks the first enabled kind: with the normal questions finished
        // and difficult ones left, that is index 1.
        for (int i = 0; i < 4; ++i) {
            if (base[i].enabled) {
                baseClick(i);
                break;
            }
        }
    }
    if (baseChosen()) {
        // The index must be 0 or 1, as 1 - index names the other button.
        rest(order[1 - index], kDimmed);
        choose(order[index]);
        // The first button goes by topic, and ordineArgomento decides between mixed and
        // sequential; the second is always mixed.
        if (index == 0)
            OutMenuOs = ordineArgomento == QLatin1String("Mista") ? toArgomentoMista : toArgSequenziale;
        else
            OutMenuOs = toMista;
    }
    AbilitaBtOk();
}

void MenuModel::examButtonClick() {
    if (!exam.enabled)
        return;
    // Resets the other buttons first, so that the exam is the only one shown as chosen.
    restColours();
    OutMenuSs = msEsame;
    OutmenuTs = tsEsame;
    OutMenuOs = toNulla;
    choose(exam);
    AbilitaBtOk();
}

void MenuModel::examHeaderClick() {
    if (EpEsame.locked)
        return;
    // Cleared before the exam is tried: if its button is disabled, the click does nothing and no
    // earlier choice remains.
    AzzeraSelezione();
    // In the stick edition the base and exam panels stay open side by side.
    if (!stickEdition)
        EpBase.expanded = false;
    EpEsame.expanded = true;
    EpMultimedia.expanded = false;
    examButtonClick();
}

void MenuModel::baseHeaderClick() {
    if (EpBase.locked)
        return;
    EpBase.expanded = true;
    if (!stickEdition)
        EpEsame.expanded = false;
    EpMultimedia.expanded = false;
}

void MenuModel::multimediaHeaderClick() {
    if (EpMultimedia.locked)
        return;
    EpBase.expanded = false;
    EpEsame.expanded = false;
    EpMultimedia.expanded = true;
    // The two flags differ when exactly one content is available, and that one is chosen at once.
    // With both, the user has to pick.
    if (mediaPresent && multimedia[0].enabled != multimedia[1].enabled)
        multimediaClick(multimedia[0].enabled ? 0 : 1);
}

void MenuModel::multimediaClick(int index) {
    if (index < 0 || index > 1)
        return;
    restColours();
    OutMenuSs = index == 0 ? msIncroci : msVideo;
    OutmenuTs = tsNulla;
    OutMenuOs = toNulla;
    choose(multimedia[index]);
    AbilitaBtOk();
}

// Clears the choice and thereby disables OK, but leaves the colours alone, unlike AzzeraSelezione.
void MenuModel::logOut() {
    OutMenuSs = msNone;
    OutmenuTs = tsNulla;
    OutMenuOs = toNulla;
    AbilitaBtOk();
}

MenuModel::KeyAction MenuModel::keyRelease(int key, quint8 statoDebug) {
    switch (key) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        return okEnabled ? KeyAction::Ok : KeyAction::None;
    case Qt::Key_Escape:
        return KeyAction::LogOut;
    case Qt::Key_1:
    case Qt::Key_2:
    case Qt::Key_3:
    case Qt::Key_4:
        // A locked panel hides its buttons: nothing to press in it.
        if (!EpBase.locked) {
            // Opened through its header, so that the panels that must not stay open beside it are
            // closed.
            if (!EpBase.expanded)
                baseHeaderClick();
            // The digit keys have consecutive codes, so keys 1 to 4 become indexes 0 to 3.
            baseClick(key - Qt::Key_1);
        }
        break;
    case Qt::Key_5:
    case Qt::Key_6:
        if (EpBase.expanded)
            orderClick(key - Qt::Key_5);
        break;
    case Qt::Key_7:
        // An exam panel already open ignores the key, except in the stick edition, where it is
        // kept open and the key must still choose the exam.
        if (EpEsame.enabled && (!EpEsame.expanded || stickEdition))
            examHeaderClick();
        break;
    case Qt::Key_8:
    case Qt::Key_9:
        if (!stickEdition && !EpMultimedia.locked) {
            // Opened here and not through multimediaHeaderClick, which could choose an item by
            // itself before the one the key names.
            if (!EpMultimedia.expanded) {
                EpBase.expanded = false;
                EpEsame.expanded = false;
                EpMultimedia.expanded = true;
            }
            multimediaClick(key - Qt::Key_8);
        }
        break;
    case Qt::Key_X:
        // Only debug state 2 reacts to this key.
        if (statoDebug == 2)
            return KeyAction::Debug;
        break;
    default:
        break;
    }
    return KeyAction::None;
}
