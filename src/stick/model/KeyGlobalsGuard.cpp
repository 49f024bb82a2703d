/*
 * Copies five session globals on construction and writes them back on destruction, so an instance
 * must be created before the first change to them.
 */
#include "stick/model/KeyGlobalsGuard.h"

#include "core/Globals.h"
#include "core/StudentSession.h"

TKeyGlobalsGuard::TKeyGlobalsGuard(std::function<bool(TModalitaQuiz)> caricaMaster)
    : m_caricaMaster(std::move(caricaMaster)), m_modo(studentSession().ModoQuiz),
      m_info(studentSession().InfoCustomAllievo), m_tipoSequenza(studentSession().TipoSequenza),
      m_tipoOrdine(studentSession().TipoOrdineSq), m_argomenti(studentSession().ArgomentiSelezionati) {}

TKeyGlobalsGuard::~TKeyGlobalsGuard() {
    // Compared before the restore below, after which the two modes would be equal and no reload
    // would follow.
    const bool modoCambiato = studentSession().ModoQuiz != m_modo;
    studentSession().ModoQuiz = m_modo;
    studentSession().InfoCustomAllievo = m_info;
    studentSession().TipoSequenza = m_tipoSequenza;
    studentSession().TipoOrdineSq = m_tipoOrdine;
    studentSession().ArgomentiSelezionati = m_argomenti;
    if (!modoCambiato)
        return;
    // Runs last, with the globals already restored.
    if (m_caricaMaster)
        m_caricaMaster(m_modo);
}
