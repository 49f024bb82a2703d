/*
 * Turns a random draw, a step to a neighbour, a spinner value or a click in the menu picture into
 * a loaded crossroads, and fills the help text and the true statements shown beside it. Menu
 * positions start at 1 and index the number list of the current ModoMenu, so a position loses its
 * meaning when the menu kind changes. The choosing methods set IndiceIncCorrente and
 * IncrocioCorrente before handing over to CaricaIncrocio. Results reach the window through display
 * and a call of aggiorna.
 */
#include "crossroads/model/CrossTrainer.h"

#include "crossroads/model/CrossHelp.h"
#include "dataset/ClientDataSet.h"

#include <algorithm>

// The trainer's menu of crossroads: choosing one, moving the selection, the help and the true
// statements shown beside the crossroads.

void CrossTrainer::IncrocioCasuale() {
    const QList<int>& list = crosslists::numbers(ModoMenu);
    // Only crossroads the table holds are drawn; a table with none of the list draws among all.
    QList<int> scelta;
    for (int a = 1; a <= list.size(); ++a)
        if (m_table.Locate(QString::number(list[a - 1])))
            scelta << a;
    if (scelta.isEmpty())
        for (int a = 1; a <= list.size(); ++a)
            scelta << a;
    // When all the candidates are done a new round begins, and the marks of all three menu kinds
    // are cleared, not just this one's. The reset also keeps libere from ending up empty, which
    // the draw below relies on.
    if (std::all_of(scelta.begin(), scelta.end(), [&](int a) { return fatto(ModoMenu, a); }))
        for (QList<bool>& fatti : m_fatti)
            std::fill(fatti.begin(), fatti.end(), false);
    QList<int> libere;
    for (int a : scelta)
        if (!fatto(ModoMenu, a))
            libere << a;
    const int a = libere[m_random.bounded(int(libere.size()))];
    PosizionaSelezione(a);
    IndiceIncCorrente = a;
    IncrocioCorrente = QString::number(list[a - 1]);
    CaricaIncrocio(IncrocioCorrente);
}

// Rows hold four cells. Position 30 in mmAuto gives row 8, column 2 and scroll 190, so the frame
// lands at x = 2 * 71 - 64 = 78 and y = 8 * 66 - 59 - 190 = 279.
void CrossTrainer::PosizionaSelezione(int a) {
    const int r = (a - 1) / 4 + 1;
    const int c = (a - 1) % 4 + 1;
    int scroll = 0;
    if (ModoMenu == mmAuto)
        scroll = a > 28 ? 190 : 0;
    else if (ModoMenu == mmTutti)
        scroll = a <= 28 ? 0 : a <= 56 ? 463 : 585;
    display.scrollMenu = scroll;
    display.selezione = QPoint(c * kCellWidth - 64, r * kCellHeight - 59 - scroll);
    CrossSel = a;
    aggiorna();
}

void CrossTrainer::IncrocioAdiacente(TAdiacente verso) {
    if (inEsecuzione())
        return;
    const int count = int(crosslists::numbers(ModoMenu).size());
    // Zero means the current crossroads is not in this menu's list, so there is no place to step
    // from.
    const int prima = crosslists::positionOf(ModoMenu, IncrocioCorrente.toInt());
    if (prima == 0)
        return;
    int a = prima;
    // Up and down move by a row of four. With 30 crossroads, down from 26 reaches 30, while 27
    // stays because 31 would be past the list.
    if (verso == adPrima && a > 1)
        --a;
    else if (verso == adDopo && a < count)
        ++a;
    else if (verso == adSu && a > 4)
        a -= 4;
    else if (verso == adGiu && a < count - 3)
        a += 4;
    // A step blocked at the edge must not load the current crossroads again.
    if (a == prima)
        return;
    IndiceIncCorrente = a;
    PosizionaSelezione(a);
    IncrocioCorrente = QString::number(crosslists::numbers(ModoMenu)[a - 1]);
    CaricaIncrocio(IncrocioCorrente);
}

void CrossTrainer::SSpinnerIncClick(int valore) {
    const int a = crosslists::spinnerPosition(ModoMenu, valore);
    if (a == 0)
        return;
    IndiceIncCorrente = a;
    PosizionaSelezione(a);
    IncrocioCorrente = QString::number(crosslists::numbers(ModoMenu)[a - 1]);
    CaricaIncrocio(IncrocioCorrente);
}

void CrossTrainer::Bt_SoloQuizClick(bool giu) {
    toggleGiu = giu;
    if (giu)
        ModoMenu = mmTutti;
    else
        ModoMenu = ModoQuiz == mqCig || ModoQuiz == mqAm ? mmCiclo : mmAuto;
    // The total follows the new list at once. A fresh draw has to come after it, since the old
    // position belonged to another list.
    display.totale = int(crosslists::numbers(ModoMenu).size());
    aggiorna();
    if (hooks.attendi)
        hooks.attendi(10);
    IncrocioCasuale();
}

// Inverse of PosizionaSelezione: x = 100, y = 200 gives column 1 and row 3 counted from 0, hence
// position 14. The scroll shifts only the frame, so y is measured on the whole picture. Off the
// list the frame still moves, but CrossSel keeps its last valid value.
void CrossTrainer::MenuMouseMove(int x, int y) {
    const int c0 = (x + 7) / kCellWidth;
    const int r0 = (y + 7) / kCellHeight;
    display.selezione = QPoint(c0 * kCellWidth + 7, r0 * kCellHeight + 7 - display.scrollMenu);
    const int a = c0 + 4 * r0 + 1;
    if (a >= 1 && a <= crosslists::numbers(ModoMenu).size())
        CrossSel = a;
    aggiorna();
}

void CrossTrainer::MenuClick(int y) {
    // CrossSel may still hold a cell passed earlier, so without this test a click lower down would
    // load that one.
    if (ModoMenu == mmCiclo && y > 265)
        return;
    const QList<int>& list = crosslists::numbers(ModoMenu);
    if (CrossSel < 1 || CrossSel > list.size())
        return;
    IndiceIncCorrente = CrossSel;
    IncrocioCorrente = QString::number(list[CrossSel - 1]);
    CaricaIncrocio(IncrocioCorrente);
}

void CrossTrainer::MostraAiutoClick() {
    display.destreGiu = false;
    display.vereVisibile = false;
    if (ListaHelpMsg.size() < crosshelp::kMinLines) {
        beep();
        return;
    }
    // Read before the reset, so the toggle works from the state at the moment of the click.
    const bool visibile = display.aiutoVisibile;
    if (!display.striscia[0].lettera.isEmpty())
        ResetSequenza(true);
    const int i = crosshelp::lineOf(ListaHelpMsg, crosshelp::nameFor(IncExtractName, EMR_Emergenza));
    QString testo;
    if (i >= 0)
        testo = crosshelp::textOf(ListaHelpMsg[i], IncExtractName);
    else
        beep();
    MostraAiuto(!visibile, testo);
}

void CrossTrainer::MostraAiuto(bool visibile, const QString& testo) {
    display.aiutoVisibile = visibile;
    display.testoAiuto = visibile ? testo : QString();
    aggiorna();
}

void CrossTrainer::MostraVereClick() {
    display.aiutoVisibile = false;
    display.testoAiuto.clear();
    display.destreGiu = false;
    // MostraVere only sets the flag; the redraw waits until the list, the row and the help line
    // are filled.
    MostraVere(!display.vereVisibile);
    if (display.vereVisibile) {
        ScansioneDbVere(IncExtractName);
        TrueIndex = 0;
        display.rigaVera = 0;
    }
    aggiorna();
}

void CrossTrainer::MostraVere(bool visibile) {
    display.vereVisibile = visibile;
}

void CrossTrainer::VereSpostamento(int verso) {
    const int count = int(display.righeVere.size());
    if (count == 0)
        return;
    // Statements alternate with blank rows, so one step from row 0 lands on blank row 1 and the
    // second call goes on to row 2. The ") " put in by ScansioneDbVere is what tells the two
    // apart.
    auto sposta = [&] { TrueIndex = std::clamp(TrueIndex + verso, 0, count - 1); };
    sposta();
    if (!display.righeVere[TrueIndex].contains(QStringLiteral(") ")))
        sposta();
    display.rigaVera = TrueIndex;
    aggiorna();
}

bool CrossTrainer::ScansioneDbVere(const QString& Figura) {
    ClientDataSet* master = hooks.master ? hooks.master() : nullptr;
    display.righeVere.clear();
    if (!master || !master->Active())
        return false;
    // The question bank is shared, so its position and filter are saved here and put back after
    // the scan. The filter is lifted so that hidden questions are found too.
    const ClientDataSet::Bookmark posizione = master->GetBookmark();
    const bool filtrato = master->Filtered();
    master->SetFiltered(false);
    master->DisableControls();
    int i = 0;
    int j = 0;
    QString blocchi;
    QString ultimo;
    for (master->First(); !master->Eof(); master->Next()) {
        if (master->FieldByName(QStringLiteral("Figura")).AsString() != Figura ||
            !master->FieldByName(QStringLiteral("Risposta")).AsBoolean())
            continue;
        ++i;
        QString testo = master->FieldByName(QStringLiteral("Testo")).AsString();
        testo.remove(QChar(0x00A6));
        display.righeVere << master->FieldByName(QStringLiteral("Domanda")).AsString() + QStringLiteral(") ") + testo
                          << QString();
        const QString blocco = master->FieldByName(QStringLiteral("Blocco")).AsString();
        // Only a change of block is counted, so matches in blocks 4, 4, 7 give j = 2 and the text
        // "3 domande trovate in 2 blocchi (4, 7)".
        if (blocco != ultimo) {
            ++j;
            if (j > 1)
                blocchi += QStringLiteral(", ");
            blocchi += blocco;
            ultimo = blocco;
        }
    }
    // The filter goes back before the bookmark, which was taken in that view.
    master->SetFiltered(filtrato);
    master->GotoBookmark(posizione);
    master->EnableControls();
    QString sintesi;
    if (i == 0)
        sintesi = QStringLiteral("Nessuna domanda trovata.");
    else if (i == 1)
        sintesi = QStringLiteral("Una domanda trovata ");
    else
        sintesi = QString::number(i) + QStringLiteral(" domande trovate ");
    if (i >= 1) {
        if (j < 2)
            sintesi += QStringLiteral("nel blocco ") + blocchi;
        else
            sintesi +=
                QStringLiteral("in ") + QString::number(j) + QStringLiteral(" blocchi (") + blocchi + QLatin1Char(')');
    }
    display.lineaAiuto = sintesi;
    return true;
}

void CrossTrainer::AggiornaContatoreSvolte() {
    const QList<bool>& fatti = m_fatti[ModoMenu];
    display.svolte = int(std::count(fatti.begin(), fatti.end(), true));
    display.totale = int(crosslists::numbers(ModoMenu).size());
    aggiorna();
}
