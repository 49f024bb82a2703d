#pragma once

#include <QScrollArea>

// A summary list that moves by pages: page p shows the list from p × step, or its end when that
// lies beyond.
class PagedSummary : public QScrollArea {
    Q_OBJECT
public:
    PagedSummary(QWidget* parent, int passo);

    // Scrolls to page `pagina` (0-based) and returns the position reached.
    int vaiPagina(int pagina);
    // The scroll position of page `pagina` on a list whose largest position is `massimo`.
    static int posizionePagina(int pagina, int passo, int massimo) { return qMin(qMax(0, pagina) * passo, massimo); }

private:
    int m_passo;
};
