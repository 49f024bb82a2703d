#pragma once

#include "core/Vocabulary.h"

#include <QPointer>
#include <QString>

class TJfPkgImages;
class TJfPkgImagesImage;

// The textbook viewer's page rules without a window: pages are the image Ids of the book
// package, from 0 to the Id of its last image (NumPagMaxBook); turning goes to the next Id that
// exists, and leaving the range lands on page 0.
class BookNavigation {
public:
    explicit BookNavigation(TJfPkgImages* book);

    int NumeroPagBook = 0;
    int NumPagMaxBook = 0;

    // Moves NumeroPagBook to the next page up (true) or down that exists within 0..NumPagMaxBook,
    // else to 0. True when the page reached exists.
    bool TrovaProssimaPagina(bool UpDown);
    // The page TrovaProssimaPagina(UpDown) would move to; NumeroPagBook stays.
    int nextPage(bool UpDown) const;
    bool hasPage(int id) const;
    // The previous and next buttons.
    bool canGoBack() const { return NumeroPagBook > 1; }
    bool canGoForward() const { return NumeroPagBook < NumPagMaxBook; }
    // The picture item shown for a page: its own, or the book's first when that Id is missing or
    // empty; none for a negative page or a book without pages.
    TJfPkgImagesImage* itemFor(int page) const;
    // Decodes the pictures of the pages a turn either way would show: a page's JPEG is decoded
    // once, and a turn that finds it decoded only draws it.
    void decodeNeighbours() const;

private:
    QPointer<TJfPkgImages> m_book;
};

// "Libro" and the manual of the quiz mode: "Libro: Manuale per la patente A e B".
QString captionLibro(TModalitaQuiz mode, int idLingua);
