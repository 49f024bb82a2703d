/*
 * Shows a book's pages over the quiz form's right panel and turns them. Buttons, arrow keys and
 * swipes step m_navigazione to another page number, the spinners give a number directly, and both
 * ways end in VediPaginaLib, which draws the page and updates the controls. Keys and page gestures
 * come through one event filter, set on the application as well as on the page and the spinners.
 * Fade_Activity blocks turns while a page is being drawn. ApriLibro creates the window, runs it
 * modally and frees it.
 */
#include "textbook/FormLibro.h"

#include "core/Globals.h"
#include "core/InstallPaths.h"
#include "core/Log.h"
#include "core/MessageService.h"
#include "core/StudentSession.h"
#include "core/TextTable.h"
#include "packages/JfPkgImages.h"
#include "packages/JfPkgImagesImage.h"
#include "quiz/FormSimVr.h"
#include "settings/IgnoraFileMancanti.h"
#include "settings/Opzioni.h"
#include "textbook/FormLente.h"
#include "textbook/model/BookImport.h"
#include "toolbox/TrkTools.h"
#include "toolbox/ui/WindowTools.h"
#include "widgets/ModalShow.h"
#include "widgets/WindowFade.h"

#include <QApplication>
#include <QCloseEvent>
#include <QCursor>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QRandomGenerator>
#include <QSpinBox>
#include <QStyle>
#include <QTimer>

#include <cmath>
#include <exception>
#include <memory>

namespace {

constexpr int kDefaultWidth = 480;
constexpr int kDefaultHeight = 768;
constexpr int kNavHeight = 38;
constexpr int kNavInset = 6;

QString opzioneDisplay(const char* name) {
    return Opzioni.Param_EDisplay.GetParameter(QLatin1String(name));
}

bool dissolvenze() {
    return opzioneDisplay("PImgsFormsFade") == QLatin1String("Abilitata");
}

QPushButton* bottone(QWidget* parent, const char* name, const QString& text) {
    auto* button = new QPushButton(text, parent);
    button->setObjectName(QString::fromLatin1(name));
    button->setFocusPolicy(Qt::NoFocus);
    button->setMinimumHeight(30);
    // The program's look draws a border of its own, which drops the style's room around the text.
    button->setStyleSheet(QStringLiteral("QPushButton{padding:0 6px;}"));
    return button;
}

QSpinBox* spinner(QWidget* parent, const char* name, int max) {
    auto* spin = new QSpinBox(parent);
    spin->setObjectName(QString::fromLatin1(name));
    // A book without pages has maximum 0, which leaves the range 0 to 0.
    spin->setRange(0, std::max(max, 0));
    spin->setFocusPolicy(Qt::ClickFocus);
    spin->setMinimumHeight(30);
    // Makes Qt send the HoverMove events on which eventFilter gives the spinner the focus.
    spin->setAttribute(Qt::WA_Hover);
    return spin;
}

} // namespace

// The controls must exist before VediPaginaLib, which uses them without a null check. `libro` may
// be null: the highest page is then 0 and no page is drawn.
TFormLibro::TFormLibro(TJfPkgImages* libro, int pagina) : RegisteredForm(), m_libro(libro), m_navigazione(libro) {
    setObjectName(QStringLiteral("FormLibro"));
    setWindowTitle(QStringLiteral("Libro"));
    setAutoFillBackground(true);
    QPalette palette = this->palette();
    palette.setColor(QPalette::Window, QColor(0xE4, 0xEE, 0xE7));
    setPalette(palette);
    resize(kDefaultWidth, kDefaultHeight);
    SpImgLibro = new QWidget(this);
    SpImgLibro->setObjectName(QStringLiteral("SpImgLibro"));
    FiComLibro = new QLabel(SpImgLibro);
    FiComLibro->setObjectName(QStringLiteral("FiComLibro"));
    FiComLibro->setFixedSize(kPageWidth, kPageHeight);
    FiComLibro->setStyleSheet(QStringLiteral("background:white;"));
    FiComLibro->installEventFilter(this);
    // The window sees every key before its controls (a spinner, the lens) do.
    QApplication::instance()->installEventFilter(this);
    creaNavigazione();

    int start = pagina;
    // In debug state 2 the page asked for gives way to a random one from 0 to 231, as bounded()
    // excludes its limit.
    if (StatoDebug == 2)
        start = int(QRandomGenerator::global()->bounded(232));
    // The window is not visible yet, so this page appears without a cross-fade.
    VediPaginaLib(start);
    publishForm();
}

TFormLibro::~TFormLibro() {
    delete m_lente;
}

void TFormLibro::creaNavigazione() {
    SpNavLibro = new QWidget(this);
    SpNavLibro->setObjectName(QStringLiteral("SpNavLibro"));
    SpNavLibro->setAttribute(Qt::WA_StyledBackground);
    SpNavLibro->setStyleSheet(QStringLiteral("#SpNavLibro{background:qlineargradient(x1:0,y1:0,x2:0,y2:1,"
                                             "stop:0 #4f8a5f,stop:1 #2f6b43);border-radius:6px;}"));
    LbNavLibro = new QLabel(SpNavLibro);
    LbNavLibro->setObjectName(QStringLiteral("LbNavLibro"));
    LbNavLibro->setStyleSheet(QStringLiteral("color:white;font:bold 10pt \"Arial\";"));
    const QString pagina = tableText(Txt::Pagina, studentSession().IdLingua);
    const QString uscita = tableText(Txt::Uscita, studentSession().IdLingua);
    BtPagPre = bottone(SpNavLibro, "BtPagPre", pagina);
    BtPagPost = bottone(SpNavLibro, "BtPagPost", pagina);
    SSpinnerPag = spinner(SpNavLibro, "SSpinnerPag", NumPagMaxBook());
    BtExitLib = bottone(SpNavLibro, "BtExitLib", uscita);
    auto* row = new QHBoxLayout(SpNavLibro);
    row->setContentsMargins(6, 2, 6, 2);
    row->setSpacing(4);
    row->addWidget(LbNavLibro);
    row->addStretch(1);
    row->addWidget(BtPagPre);
    row->addWidget(SSpinnerPag);
    row->addWidget(BtPagPost);
    // The index ties button i to manuals()[i], so both arrays must keep the same order. It is
    // captured by value because the loop variable is gone by the time the button is clicked.
    for (std::size_t i = 0; i < BtImportPages.size(); ++i) {
        const bookimport::Manual& manual = bookimport::manuals()[i];
        BtImportPages[i] = bottone(SpNavLibro, manual.pulsante, QString::fromUtf8(manual.didascalia));
        BtImportPages[i]->setMaximumWidth(44);
        BtImportPages[i]->hide();
        row->addWidget(BtImportPages[i]);
        connect(BtImportPages[i], &QPushButton::clicked, this, [this, i] { importaPagine(i); });
    }
    row->addWidget(BtExitLib);

    // The second set lies on the page panel, below the page.
    BtPagPre_h = bottone(SpImgLibro, "BtPagPre_h", pagina);
    SSpinnerPag_h = spinner(SpImgLibro, "SSpinnerPag_h", NumPagMaxBook());
    BtPagPost_h = bottone(SpImgLibro, "BtPagPost_h", pagina);
    BtExitLib_h = bottone(SpImgLibro, "BtExitLib_h", uscita);

    for (QPushButton* button : {BtPagPre, BtPagPre_h}) {
        button->setIcon(style()->standardIcon(QStyle::SP_ArrowLeft));
        connect(button, &QPushButton::clicked, this, &TFormLibro::BtPagPreClick);
    }
    for (QPushButton* button : {BtPagPost, BtPagPost_h}) {
        button->setIcon(style()->standardIcon(QStyle::SP_ArrowRight));
        button->setLayoutDirection(Qt::RightToLeft);
        connect(button, &QPushButton::clicked, this, &TFormLibro::BtPagPostClick);
    }
    for (QPushButton* button : {BtExitLib, BtExitLib_h})
        connect(button, &QPushButton::clicked, this, &QWidget::close);
    for (QSpinBox* spin : {SSpinnerPag, SSpinnerPag_h}) {
        spin->installEventFilter(this);
        // editingFinished comes on Enter or when the focus leaves, not at each digit, so typing
        // 125 does not open pages 1 and 12 on the way.
        connect(spin, &QSpinBox::editingFinished, this, [this, spin] { SSpinnerPagClick(spin); });
    }
    for (QWidget* control : std::initializer_list<QWidget*>{BtPagPre_h, SSpinnerPag_h, BtPagPost_h, BtExitLib_h})
        control->hide();
}

void TFormLibro::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // Spontaneous show events come from the window system, for example when a minimized window is
    // restored. Only a show made by the program lays the book out and fades it in.
    if (!event->spontaneous())
        FormShow();
}

void TFormLibro::FormShow() {
    WriteLog(QString(), 5, QStringLiteral("TFormLibro.FormShow() > Show form libro"));
    // A kiosk desktop may have no window manager to give the book the keyboard.
    activateWindow();
    // Covers the quiz form's right panel, in screen coordinates. The layout below is computed from
    // the resulting width() and height(), so this comes first; without a quiz form the
    // constructor's size stays.
    if (liveForm<TFormSimVr>() && liveForm<TFormSimVr>()->PnRight)
        setGeometry(
            QRect(liveForm<TFormSimVr>()->PnRight->mapToGlobal(QPoint(0, 0)), liveForm<TFormSimVr>()->PnRight->size()));
    const bool interno = opzioneDisplay("PEnableMenuInterno") == QLatin1String("Abilitata");
    // Inset like the quiz form's panels beside it, so the bar's last button keeps off the screen's edge.
    SpNavLibro->setGeometry(kNavInset, height() - kNavHeight - 3, width() - 2 * kNavInset, kNavHeight);
    SpNavLibro->setVisible(!interno);
    // At the default 480x768 the bar starts at y 727 and this panel is 717 high, which leaves 10
    // between them. With the inner controls it is 771 high, 3 more than the window.
    SpImgLibro->setGeometry(0, 0, width(), interno ? height() + 3 : height() - kNavHeight - 13);
    // On a panel 480 wide the page's x is (480 - 460) / 2 + 3 = 13; the inner controls' row starts
    // at 3 + 653 + 8 = 664.
    FiComLibro->move(int(std::lround((SpImgLibro->width() - kPageWidth) / 2.0 + 3)), 3);
    const int rowTop = FiComLibro->y() + kPageHeight + 8;
    int x = FiComLibro->x();
    for (QWidget* control : std::initializer_list<QWidget*>{BtPagPre_h, SSpinnerPag_h, BtPagPost_h, BtExitLib_h}) {
        control->setVisible(interno);
        control->move(x, rowTop);
        x += control->sizeHint().width() + 8;
    }
    LbNavLibro->setText(captionLibro(studentSession().ModoQuiz, studentSession().IdLingua));
    Fade_Activity = false;
    for (QPushButton* button : BtImportPages)
        button->setVisible(StatoDebug == 2);
    if (dissolvenze()) {
        const bool minime = opzioneDisplay("PGraphPerform") == QLatin1String("Minime");
        fadeWindow(this, 0, 255, minime ? 40 : 20, minime ? 0 : 4);
    }
}

void TFormLibro::closeEvent(QCloseEvent* event) {
    ChiudiLente();
    event->accept();
}

QImage TFormLibro::paginaMostrata() const {
    return m_pagina;
}

void TFormLibro::VediPaginaLib(int NumeroPag) {
    // The lens works on a picture grabbed from the old page, so it must not outlive a change of
    // page.
    ChiudiLente();
    m_navigazione.NumeroPagBook = NumeroPag;
    // A negative number draws nothing and leaves the picture on show as it is; the controls below
    // are updated all the same.
    if (NumeroPag >= 0) {
        // While this is set, the click handlers and the spinners ignore turns asked for during the
        // fade or the message box.
        Fade_Activity = true;
        // itemFor falls back to the book's first item when the number is missing or its item is
        // empty, so NumeroPagBook can differ from the page drawn. If the picture is null, the
        // error is reported and the previous page stays on the label.
        TJfPkgImagesImage* item = m_navigazione.itemFor(NumeroPag);
        const QImage picture = item ? item->Picture() : QImage();
        if (item && picture.isNull()) {
            const QString message = QStringLiteral("immagine JPEG non leggibile");
            WriteLog(QString(), 2,
                     QStringLiteral("TFormLibro.VediPaginaLib() > Errore di apertura della pagina del libro - "
                                    "NumeroPag: ") +
                         QString::number(NumeroPag) + QStringLiteral(" - Eccezione: ") + message);
            messages().vTShowMessage(
                this, {QStringLiteral("È avvenuto un errore durante l'apertura di una pagina del libro."),
                       QStringLiteral("TFormLibro.VediPaginaLib() - NumeroPag: ") + QString::number(NumeroPag) +
                           QStringLiteral(" - ") + message});
        } else if (item) {
            // The picture is drawn unscaled on a white 460x653 sheet: a smaller one leaves white
            // at the right and below, a larger one is cut. The cross-fade thus gets two images of
            // one size.
            QImage page(kPageWidth, kPageHeight, QImage::Format_RGB32);
            page.fill(Qt::white);
            {
                QPainter painter(&page);
                painter.drawImage(0, 0, picture);
            }
            if (dissolvenze() && isVisible()) {
                // The first page fades in from the blank page (LibBackFade).
                QImage from = m_pagina;
                if (from.isNull()) {
                    from = QImage(page.size(), QImage::Format_RGB32);
                    from.fill(Qt::white);
                }
                windowTools.CrossFade(from, page, FiComLibro, 2);
            }
            // Replaced only after the fade, which starts from the old page.
            m_pagina = page;
            FiComLibro->setPixmap(QPixmap::fromImage(page));
        }
    }
    BtPagPre->setEnabled(m_navigazione.canGoBack());
    BtPagPost->setEnabled(m_navigazione.canGoForward());
    BtPagPre_h->setEnabled(BtPagPre->isEnabled());
    BtPagPost_h->setEnabled(BtPagPost->isEnabled());
    for (QSpinBox* spin : {SSpinnerPag, SSpinnerPag_h}) {
        // Blocked so that a value set here sends no signals, as a change by the user would. The
        // spinner has no negative values, so -1 shows as 0.
        const QSignalBlocker quiet(spin);
        spin->setValue(std::max(NumeroPagBook(), 0));
    }
    Fade_Activity = false;
}

void TFormLibro::BtPagPreClick() {
    if (Fade_Activity)
        return;
    m_navigazione.TrovaProssimaPagina(false);
    VediPaginaLib(NumeroPagBook());
}

void TFormLibro::BtPagPostClick() {
    if (Fade_Activity)
        return;
    m_navigazione.TrovaProssimaPagina(true);
    VediPaginaLib(NumeroPagBook());
}

void TFormLibro::SSpinnerPagClick(QSpinBox* spin) {
    // Leaving the spinner and editingFinished can both report the same entry. Once the first has
    // opened the page the numbers are equal, and the second does nothing.
    if (spin->value() != NumeroPagBook() && !Fade_Activity)
        VediPaginaLib(spin->value());
}

bool TFormLibro::paginaSottoIlMouse() const {
    return FiComLibro->rect().contains(FiComLibro->mapFromGlobal(QCursor::pos()));
}

void TFormLibro::AttivaLente() {
    if (!isVisible() || m_lente)
        return;
    try {
        // The lens is a sibling of the page label on the same panel, so the label's geometry fits
        // it unchanged and the pointer's coordinates match the grabbed picture.
        auto* lente = new TFLente(FiComLibro->grab().toImage(), SpImgLibro);
        lente->setGeometry(FiComLibro->geometry());
        connect(lente, &TFLente::chiudi, this, &TFormLibro::ChiudiLente);
        m_lente = lente;
        lente->FLenteView(lente->mapFromGlobal(QCursor::pos()));
        lente->show();
        lente->raise();
        // Keys now go to the lens, but its window is still the book, so eventFilter goes on
        // handling them.
        lente->setFocus();
    } catch (const std::exception& e) {
        const QString message = QString::fromLocal8Bit(e.what());
        WriteLog(QString(), 2,
                 QStringLiteral("UfLente/AttivaLente > Errore di visualizzazione dello strumento di ingrandimento - "
                                "Eccezione: ") +
                     message);
        messages().vTShowMessage(
            this, {QStringLiteral("È avvenuto un errore durante la visualizzazione dello strumento di ingrandimento."),
                   QStringLiteral("UfLente/AttivaLente() - ") + message});
    }
}

void TFormLibro::ChiudiLente() {
    if (!m_lente)
        return;
    TFLente* lente = m_lente;
    // Cleared first, so the key handlers take the lens as closed at once, although the object
    // lives on until the event loop deletes it.
    m_lente = nullptr;
    lente->hide();
    // It may be the one reporting the click or key that closes it.
    lente->deleteLater();
    setFocus();
}

void TFormLibro::importaPagine(std::size_t manuale) {
    const bookimport::Manual& manual = bookimport::manuals()[manuale];
    QString domanda = bookimport::confirmText(manual, installPaths().PathLib);
    domanda.replace(QLatin1Char('\n'), QStringLiteral("<br>"));
    // Any answer but yes ends here. m_libro is tested after the dialog because the QPointer turns
    // null if the package is destroyed while the box is open.
    if (messages().DialogScelta(QStringLiteral("Libro"), domanda,
                                {{QStringLiteral("Sì"), MessageService::mrYes},
                                 {QStringLiteral("No"), MessageService::mrCancel}}) != MessageService::mrYes ||
        !m_libro)
        return;
    const bookimport::Outcome outcome =
        bookimport::importa(manual, bookimport::sourceFolder(manual), installPaths().PathLib, *m_libro);
    // The last line of the box is its technical line: none here.
    messages().vTShowMessage(this, bookimport::reportLines(manual, outcome, installPaths().PathLib) << QString());
}

// For the page and the spinners this form is both the application's filter and the object's own,
// so one event can pass here twice. State stops the second pass from acting again: the first pass
// of a swipe clears m_trascina, m_firstTurnPrepared is set at once, and a spinner's page already
// open is not reopened.
bool TFormLibro::eventFilter(QObject* watched, QEvent* event) {
    if ((event->type() == QEvent::KeyPress || event->type() == QEvent::KeyRelease) && isVisible()) {
        // Keys also pass as events of the window handle, which is not a QWidget, and of other
        // windows such as message boxes; those go on untouched.
        auto* widget = qobject_cast<QWidget*>(watched);
        if (widget && widget->window() == this) {
            auto* key = static_cast<QKeyEvent*>(event);
            // True swallows the key. Any other key goes on to the focused control, so digits still
            // reach a spinner.
            return event->type() == QEvent::KeyPress ? FormKeyDown(key->key(), key->isAutoRepeat())
                                                     : FormKeyUp(key->key());
        }
        return false;
    }
    if (watched == FiComLibro) {
        switch (event->type()) {
        case QEvent::Paint:
            // Once the first page is on the screen, the first turn's one-time work is done
            // before the student turns: the pages it may show decoded, the cross-fade's drawing
            // ready.
            if (!m_firstTurnPrepared) {
                m_firstTurnPrepared = true;
                // Runs from the event loop once this paint event has finished; with `this` as
                // context it is dropped if the form is destroyed first.
                QTimer::singleShot(0, this, [this] {
                    m_navigazione.decodeNeighbours();
                    if (dissolvenze())
                        windowTools.PrepareCrossFade(m_pagina);
                });
            }
            break;
        case QEvent::MouseButtonPress: {
            auto* mouse = static_cast<QMouseEvent*>(event);
            if (mouse->button() == Qt::LeftButton) {
                m_premuto = mouse->position().toPoint();
                m_trascina = true;
            }
            break;
        }
        case QEvent::MouseButtonRelease: {
            auto* mouse = static_cast<QMouseEvent*>(event);
            if (mouse->button() == Qt::RightButton) {
                AttivaLente();
                return true;
            }
            if (mouse->button() == Qt::LeftButton && m_trascina) {
                m_trascina = false;
                // A drag from (300, 100) to (200, 120) gives (-100, 20): 100 is at least kSwipe
                // and more than 20, so it goes to the previous page. A drag of (10, 90) closes the
                // book. An exact diagonal such as (90, 90) does neither, as both comparisons are
                // strict.
                const QPoint delta = mouse->position().toPoint() - m_premuto;
                // The swipes of the page: left and right turn it (as the actions "Pagina
                // precedente" and "Pagina successiva"), down leaves the book.
                if (std::abs(delta.x()) >= kSwipe && std::abs(delta.x()) > std::abs(delta.y()))
                    delta.x() < 0 ? BtPagPreClick() : BtPagPostClick();
                else if (delta.y() >= kSwipe && delta.y() > std::abs(delta.x()))
                    close();
            }
            break;
        }
        case QEvent::MouseButtonDblClick:
            close();
            return true;
        default:
            break;
        }
    } else if ((watched == SSpinnerPag || watched == SSpinnerPag_h)) {
        // Pointing at a spinner is enough to type into it; moving the pointer away applies the
        // value.
        auto* spin = static_cast<QSpinBox*>(watched);
        if (event->type() == QEvent::Leave)
            SSpinnerPagClick(spin);
        else if (event->type() == QEvent::HoverMove || event->type() == QEvent::Enter)
            spin->setFocus();
    }
    return QWidget::eventFilter(watched, event);
}

bool TFormLibro::FormKeyDown(int key, bool autoRepeat) {
    switch (key) {
    // Swallowed, or the arrows would step the value of a focused spinner.
    case Qt::Key_Up:
    case Qt::Key_Down:
        return true;
    case Qt::Key_L:
        // One press opens the lens or closes it; a held key does not make it blink.
        if (autoRepeat)
            return true;
        if (m_lente)
            ChiudiLente();
        else if (paginaSottoIlMouse())
            AttivaLente();
        return true;
    default:
        return false;
    }
}

bool TFormLibro::FormKeyUp(int key) {
    switch (key) {
    case Qt::Key_Escape:
        // Esc first puts the lens away; the book closes on the next one.
        if (m_lente)
            ChiudiLente();
        else
            close();
        return true;
    // Pages turn on release and only while the matching button is enabled; the key is consumed
    // either way.
    case Qt::Key_Right:
        if (BtPagPost->isEnabled())
            BtPagPostClick();
        return true;
    case Qt::Key_Left:
        if (BtPagPre->isEnabled())
            BtPagPreClick();
        return true;
    default:
        return false;
    }
}

void ApriLibro(TJfPkgImages* libro, int pagina) {
    const bool withoutPages = !libro || libro->Images()->Count() == 0;
    if (withoutPages && !IgnoraFileMancanti()) {
        WriteLog(
            QString(), 2,
            QStringLiteral("TFormSimVr.BtLibroClick() > Impossibile visualizzare il libro: pagine non disponibili."));
        return;
    }
    try {
        delete liveForm<TFormLibro>();
        // The unique_ptr frees the form when showModal returns, and also if it throws, before the
        // handler shows its message.
        const std::unique_ptr<TFormLibro> form = std::make_unique<TFormLibro>(libro, pagina);
        showModal(form.get());
    } catch (const std::exception& e) {
        const QString message = QString::fromLocal8Bit(e.what());
        WriteLog(QString(), 2,
                 QStringLiteral("TFormSimVr.BtLibroClick() > Errore di apertura form libro - Eccezione: ") + message);
        messages().vTShowMessage(nullptr,
                                 {QStringLiteral("È avvenuto un errore durante l'apertura della finestra del libro."),
                                  QStringLiteral("TFormSimVr.BtLibroClick() - ") + message});
    }
}
