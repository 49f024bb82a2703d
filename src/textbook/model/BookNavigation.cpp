/*
 * Works out which page number comes next and which item is drawn for it. NumeroPagBook is the
 * current position; gaps between Ids are stepped over.
 */
#include "textbook/model/BookNavigation.h"

#include "core/TextTable.h"
#include "packages/JfPkgImages.h"
#include "packages/JfPkgImagesImage.h"

BookNavigation::BookNavigation(TJfPkgImages* book) : m_book(book) {
    const int count = book ? book->Images()->Count() : 0;
    // Takes the last item's Id as the highest, which relies on items being in increasing Id order.
    NumPagMaxBook = count > 0 ? book->Images()->GetItems(count - 1)->Id() : 0;
}

bool BookNavigation::hasPage(int id) const {
    return m_book && m_book->Images()->FindId(id) != nullptr;
}

bool BookNavigation::TrovaProssimaPagina(bool UpDown) {
    NumeroPagBook = nextPage(UpDown);
    return hasPage(NumeroPagBook);
}

int BookNavigation::nextPage(bool UpDown) const {
    // With pages 0, 1 and 4, going up from 1 passes 2 and 3 and gives 4; up from 4, or down from
    // 0, gives 0.
    const int step = UpDown ? 1 : -1;
    int page = NumeroPagBook + step;
    while (page >= 0 && page <= NumPagMaxBook && !hasPage(page))
        page += step;
    return (page < 0 || page > NumPagMaxBook) ? 0 : page;
}

TJfPkgImagesImage* BookNavigation::itemFor(int page) const {
    if (page < 0 || !m_book || m_book->Images()->Count() == 0)
        return nullptr;
    TJfPkgImagesImage* item = m_book->Images()->FindId(page);
    // A missing or empty page is replaced by the first item.
    return item && !item->Empty() ? item : m_book->Images()->GetItems(0);
}

void BookNavigation::decodeNeighbours() const {
    for (const bool up : {true, false})
        if (TJfPkgImagesImage* item = itemFor(nextPage(up)))
            item->Picture();
}

QString captionLibro(TModalitaQuiz mode, int idLingua) {
    // The range tests depend on the declaration order of TModalitaQuiz.
    const char* suffix = ": Manuale di teoria";
    if (mode == mqAm)
        suffix = ": Manuale per la patente AM";
    else if (mode >= mqSuperC1 && mode <= mqSuperDx)
        suffix = ": Manuale per le patenti C1-C, D1-D ed E";
    else if (mode >= mqOld1M && mode <= mqCqc5B)
        suffix = ": Manuale CQC";
    else if (mode == mqAuto)
        suffix = ": Manuale per la patente A e B";
    else if (mode == mqCapB)
        suffix = ": Manuale CAP-B";
    return tableText(Txt::Libro, idLingua) + QString::fromUtf8(suffix);
}
