#pragma once

#include "results/BookPager.h"
#include "shell/GlobalForm.h"

class QLabel;
class QPushButton;
class TJfPkgImages;

class TFormLibro;
extern TFormLibro* FormLibro;

// The textbook viewer: the pages of the quiz mode's book package, one at a time, with previous
// and next. Created on demand, shown modally and freed afterwards.
class TFormLibro : public TGlobalForm<TFormLibro> {
    Q_OBJECT
public:
    TFormLibro(TJfPkgImages* libro, int pagina);

    const BookPager& pager() const { return m_pager; }
    QPushButton* BtIndietro = nullptr;
    QPushButton* BtAvanti = nullptr;
    QPushButton* BtUscita = nullptr;

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void showPage();

    BookPager m_pager;
    QLabel* m_page = nullptr;
    QLabel* m_caption = nullptr;
};

// The quiz form's textbook button, once its clip is closed: the book from the page a question
// refers to. A book without pages is only logged, unless the teacher hides missing media; then
// the empty viewer opens. A failure is logged and shown.
void ApriLibro(TJfPkgImages* libro, int pagina);
