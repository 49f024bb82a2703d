#pragma once

#include "packages/JfPkgImages.h"
#include "shell/RegisteredForm.h"
#include "textbook/FormLente.h"
#include "textbook/model/BookNavigation.h"

#include <QPointer>

#include <array>

class QLabel;
class QPushButton;
class QSpinBox;

// The textbook viewer over the quiz form's right panel: the pages of the quiz mode's book
// package at their own size, turned by page Id with buttons, spinners, keys and swipes, and
// magnified by the lens. Created on demand, shown modally and freed afterwards.
class TFormLibro : public RegisteredForm<TFormLibro> {
    Q_OBJECT
public:
    static constexpr ProgramForm kForm = ProgramForm::Libro;

    static constexpr int kPageWidth = 460;
    static constexpr int kPageHeight = 653;
    static constexpr int kSwipe = 80;

    TFormLibro(TJfPkgImages* libro, int pagina);
    ~TFormLibro() override;

    QWidget* SpImgLibro = nullptr;
    QLabel* FiComLibro = nullptr;
    QWidget* SpNavLibro = nullptr;
    // The navigation panel's caption.
    QLabel* LbNavLibro = nullptr;
    QPushButton* BtPagPre = nullptr;
    QPushButton* BtPagPost = nullptr;
    QSpinBox* SSpinnerPag = nullptr;
    QPushButton* BtExitLib = nullptr;
    // The second navigation set, inside the page panel.
    QPushButton* BtPagPre_h = nullptr;
    QPushButton* BtPagPost_h = nullptr;
    QSpinBox* SSpinnerPag_h = nullptr;
    QPushButton* BtExitLib_h = nullptr;
    bool Fade_Activity = false;

    int NumeroPagBook() const { return m_navigazione.NumeroPagBook; }
    int NumPagMaxBook() const { return m_navigazione.NumPagMaxBook; }
    // The page on show; null while none is.
    QImage paginaMostrata() const;
    TFLente* lente() const { return m_lente; }

    void VediPaginaLib(int NumeroPag);
    void BtPagPreClick();
    void BtPagPostClick();
    // The lens over the page, and its end.
    void AttivaLente();
    void ChiudiLente();
    // What a key pressed or released anywhere on the book, its lens included, does; true when the
    // key is the book's.
    bool FormKeyDown(int key, bool autoRepeat);
    bool FormKeyUp(int key);
    // The page-import buttons, one per manual; shown in debug state 2 only.
    std::array<QPushButton*, 5> BtImportPages{};

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void creaNavigazione();
    void FormShow();
    void SSpinnerPagClick(QSpinBox* spinner);
    bool paginaSottoIlMouse() const;
    void importaPagine(std::size_t manuale);

    QPointer<TJfPkgImages> m_libro;
    BookNavigation m_navigazione;
    QImage m_pagina;
    bool m_firstTurnPrepared = false;
    QPointer<TFLente> m_lente;
    QPoint m_premuto;
    bool m_trascina = false;
};

// The quiz form's textbook button, once its clip is closed: the book from the page a question
// refers to (-1: none). A book without pages is only logged, unless the teacher hides missing
// media; then the empty viewer opens. A failure is logged and shown.
void ApriLibro(TJfPkgImages* libro, int pagina);
