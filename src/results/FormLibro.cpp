/*
 * Shows one book page at a time, scaled to the window. Buttons and keys move the pager, and
 * showPage() then brings picture, caption and button states in line with it. ApriLibro() decides
 * whether to open the viewer at all, owns it while it is shown and reports exceptions.
 */
#include "results/FormLibro.h"

#include "core/Globals.h"
#include "core/Log.h"
#include "core/TextTable.h"
#include "packages/JfPkgImages.h"
#include "settings/IgnoraFileMancanti.h"
#include "toolbox/TrkTools.h"
#include "widgets/ModalShow.h"

#include <QGuiApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QVBoxLayout>

#include <exception>
#include <memory>

TFormLibro* FormLibro = nullptr;

TFormLibro::TFormLibro(TJfPkgImages* libro, int pagina) : TGlobalForm(FormLibro), m_pager(libro, pagina) {
    setObjectName(QStringLiteral("FormLibro"));
    // A page is taller than wide: the viewer takes up to the screen's height, in its middle.
    QRect area(0, 0, 720, 900);
    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        const QRect available = screen->availableGeometry();
        // The size is cut in each direction on its own: a work area of 1366x728 leaves 688 pixels
        // of height, so 720x900 becomes 720x688.
        area.setSize(area.size().boundedTo(available.size() - QSize(0, 40)));
        area.moveCenter(available.center());
    }
    setGeometry(area);
    m_page = new QLabel(this);
    m_page->setAlignment(Qt::AlignCenter);
    // A label's minimum size otherwise follows its pixmap, and the window could not be made
    // smaller than the page last drawn.
    m_page->setMinimumSize(1, 1);
    m_caption = new QLabel(this);
    m_caption->setAlignment(Qt::AlignCenter);
    BtIndietro = new QPushButton(QStringLiteral("Indietro"), this);
    BtAvanti = new QPushButton(QStringLiteral("Avanti"), this);
    BtUscita = new QPushButton(tableText(Txt::Uscita, IdLingua), this);
    // Without focus on the buttons the arrow keys reach keyPressEvent() instead of moving from
    // button to button.
    for (QPushButton* button : {BtIndietro, BtAvanti, BtUscita})
        button->setFocusPolicy(Qt::NoFocus);

    auto* buttons = new QHBoxLayout;
    buttons->addWidget(BtIndietro);
    buttons->addWidget(m_caption, 1);
    buttons->addWidget(BtAvanti);
    buttons->addSpacing(24);
    buttons->addWidget(BtUscita);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_page, 1);
    layout->addLayout(buttons);

    connect(BtIndietro, &QPushButton::clicked, this, [this] {
        m_pager.previous();
        showPage();
    });
    connect(BtAvanti, &QPushButton::clicked, this, [this] {
        m_pager.next();
        showPage();
    });
    connect(BtUscita, &QPushButton::clicked, this, &QWidget::close);
    showPage();
    publishGlobal();
}

void TFormLibro::keyPressEvent(QKeyEvent* event) {
    switch (event->key()) {
    case Qt::Key_Left:
    case Qt::Key_PageUp:
        // click() does nothing on a disabled button, so the keys stop at the first and last page
        // just as the mouse does.
        BtIndietro->click();
        break;
    case Qt::Key_Right:
    case Qt::Key_PageDown:
        BtAvanti->click();
        break;
    case Qt::Key_Escape:
        BtUscita->click();
        break;
    default:
        QWidget::keyPressEvent(event);
    }
}

void TFormLibro::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    showPage();
}

// Scales from the pager's picture each time, not from the pixmap on show, so repeated resizing
// does not blur the page. Must follow each move of the pager.
void TFormLibro::showPage() {
    const QImage picture = m_pager.picture();
    if (picture.isNull())
        m_page->setPixmap(QPixmap());
    else
        m_page->setPixmap(
            QPixmap::fromImage(picture.scaled(m_page->size(), Qt::KeepAspectRatio, Qt::SmoothTransformation)));
    m_caption->setText(m_pager.caption());
    BtIndietro->setEnabled(m_pager.canGoBack());
    BtAvanti->setEnabled(m_pager.canGoForward());
}

void ApriLibro(TJfPkgImages* libro, int pagina) {
    // A null book can pass this check when missing files are ignored; BookPager then treats it as
    // a book without pages.
    const bool withoutPages = !libro || libro->Images()->Count() == 0;
    if (withoutPages && !IgnoraFileMancanti()) {
        WriteLog(
            QString(), 2,
            QStringLiteral("TFormSimVr.BtLibroClick() > Impossibile visualizzare il libro: pagine non disponibili."));
        return;
    }
    try {
        delete FormLibro;
        // The pointer frees the viewer when showModal() returns and also when it throws.
        const std::unique_ptr<TFormLibro> form = std::make_unique<TFormLibro>(libro, pagina);
        showModal(form.get());
    } catch (const std::exception& e) {
        const QString message = QString::fromLocal8Bit(e.what());
        WriteLog(QString(), 2,
                 QStringLiteral("TFormSimVr.BtLibroClick() > Errore di apertura form libro - Eccezione: ") + message);
        rkTools.vTShowMessage(nullptr,
                              {QStringLiteral("È avvenuto un errore durante l'apertura della finestra del libro."),
                               QStringLiteral("TFormSimVr.BtLibroClick() - ") + message});
    }
}
