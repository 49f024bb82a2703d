#pragma once

#include <QImage>
#include <QPointer>
#include <QString>

class TJfPkgImages;

// Leafing through a textbook package: its pages in file order, starting at the page a question
// refers to (a page Id; the first page when the book has no such page).
class BookPager {
public:
    BookPager(TJfPkgImages* book, int startPageId);

    int count() const;
    int position() const { return m_position; } // 0-based; -1 for a book without pages
    bool canGoBack() const { return m_position > 0; }
    bool canGoForward() const { return m_position >= 0 && m_position + 1 < count(); }
    void previous();
    void next();

    // The page on show; null when there is none or its picture cannot be decoded.
    QImage picture() const;
    // "Pagina 3 di 12"; "Nessuna pagina disponibile" for a book without pages.
    QString caption() const;

private:
    QPointer<TJfPkgImages> m_book;
    int m_position = -1;
};
