/*
 * Moves a summary list by whole pages, with hidden scroll bars that still hold the position.
 */
#include "simulators/PagedSummary.h"

#include <QScrollBar>

PagedSummary::PagedSummary(QWidget* parent, int passo) : QScrollArea(parent), m_passo(passo) {
    setFocusPolicy(Qt::NoFocus); // the window's keys move it, by whole pages
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
}

int PagedSummary::vaiPagina(int pagina) {
    QScrollBar* bar = verticalScrollBar();
    // With step 300 and maximum 700, page 3 lands on 700, not 900.
    bar->setValue(posizionePagina(pagina, m_passo, bar->maximum()));
    return bar->value();
}
