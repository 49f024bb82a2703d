#include "stick/model/KeyGlobalsGuard.h"

#include "core/Globals.h"

TKeyGlobalsGuard::TKeyGlobalsGuard(std::function<bool(TModalitaQuiz)> caricaMaster)
    : m_caricaMaster(std::move(caricaMaster)), m_modo(ModoQuiz), m_info(InfoCustomAllievo),
      m_tipoSequenza(TipoSequenza), m_tipoOrdine(TipoOrdineSq), m_argomenti(ArgomentiSelezionati) {}

TKeyGlobalsGuard::~TKeyGlobalsGuard() {
    const bool modoCambiato = ModoQuiz != m_modo;
    ModoQuiz = m_modo;
    InfoCustomAllievo = m_info;
    TipoSequenza = m_tipoSequenza;
    TipoOrdineSq = m_tipoOrdine;
    ArgomentiSelezionati = m_argomenti;
    if (!modoCambiato)
        return;
    if (m_caricaMaster)
        m_caricaMaster(m_modo);
}
