#pragma once

#include "engine/SchedaEsameModel.h"

#include <QString>

#include <functional>

class QObject;
class QTimer;

// The debug filling of exam sheets that the exam windows share: one answer a tick, so a long run of
// sheets never deepens the stack, and a counter of the sheets filled that the window shows.
class ExamAutoFill {
public:
    // `passo` gives one answer or hands the sheet in; `contatore` shows its text, or hides the
    // counter for an empty one. The ticks are owned by `parent`.
    ExamAutoFill(QObject* parent, std::function<void()> passo, std::function<void(const QString&)> contatore);

    // Starts the ticks when the filling is on under a debug state, from the sheet's first answer.
    void avvia(const SchedaEsameModel* model);
    // Off, ticks stopped, counter hidden.
    void ferma();
    // Debug key: the filling turns on and starts, or turns off.
    void commuta(const SchedaEsameModel* model);
    // True while the sheet takes one more answer: N + 1 in all, then the sheet is handed in.
    bool altraRisposta(int numDomande) { return m_passi++ <= numDomande; }
    void ricominciaRisposte() { m_passi = 0; }
    void fermaTick();
    // The end of a sheet: true when the filling goes on with a new sheet, else the filling stops
    // and the window shows its result.
    bool proseguiDopo(const SchedaEsameModel& model, const TEsitoScheda& esito);

    bool attiva = false;

private:
    QTimer* m_timer;
    std::function<void(const QString&)> m_contatore;
    int m_passi = 0;
};
