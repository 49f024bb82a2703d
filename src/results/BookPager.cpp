/*
 * Steps through a book's pages by index. The constructor finds the start page; the moves and
 * readers then check m_position against count(), which asks the book afresh.
 */
#include "results/BookPager.h"

#include "packages/JfPkgImages.h"

BookPager::BookPager(TJfPkgImages* book, int startPageId) : m_book(book) {
    // Without pages m_position stays -1, which disables both directions.
    if (count() == 0)
        return;
    m_position = 0;
    for (int i = 0; i < count(); ++i)
        if (m_book->Images()->GetItems(i)->Id() == startPageId) {
            m_position = i;
            break;
        }
}

int BookPager::count() const {
    // QPointer turns null when the book is destroyed, so count() drops to 0 and picture() returns
    // a null image.
    return m_book ? m_book->Images()->Count() : 0;
}

void BookPager::previous() {
    if (canGoBack())
        --m_position;
}

void BookPager::next() {
    if (canGoForward())
        ++m_position;
}

QImage BookPager::picture() const {
    if (m_position < 0 || m_position >= count())
        return {};
    return m_book->Images()->GetItems(m_position)->Picture();
}

QString BookPager::caption() const {
    if (m_position < 0 || m_position >= count())
        return QStringLiteral("Nessuna pagina disponibile");
    return QStringLiteral("Pagina %1 di %2").arg(m_position + 1).arg(count());
}
