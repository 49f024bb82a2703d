/*
 * Builds a floating panel with a fixed list of drive actions and a line for their outcome, and
 * keeps it placed under its anchor. A click on a row goes out as optionChosen, with the row number
 * turned straight into the enum value; the outcome comes back through setMessage. The panel sits
 * in no layout of its parent, so place() works out its geometry at each opening, and the event
 * filter repeats that while it is open.
 */
#include "stick/KeyDriveOptions.h"

#include <QCoreApplication>
#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>

namespace {

constexpr int kMargine = 8;

} // namespace

// Both pointers are used at once and must not be null. The anchor must also lie somewhere inside
// the parent, because place() maps its position up to it.
KeyDriveOptions::KeyDriveOptions(QWidget* anchor, QWidget* parent) : QFrame(parent), m_anchor(anchor) {
    setObjectName(QStringLiteral("SpKeyDrives"));
    setFrameShape(QFrame::StyledPanel);
    setAutoFillBackground(true);
    auto* opzioni = new QVBoxLayout(this);
    auto* titoloOpzioni = new QHBoxLayout;
    titoloOpzioni->addWidget(new QLabel(QStringLiteral("Opzioni"), this), 1);
    auto* chiudiOpzioni = new QToolButton(this);
    chiudiOpzioni->setObjectName(QStringLiteral("BtSpKdClose"));
    chiudiOpzioni->setText(QStringLiteral("x"));
    titoloOpzioni->addWidget(chiudiOpzioni);
    opzioni->addLayout(titoloOpzioni);
    ParamListKey = new QListWidget(this);
    ParamListKey->setObjectName(QStringLiteral("ParamListKey"));
    ParamListKey->addItems(
        {QString::fromUtf8("Aggiornamento delle unità removibili disponibili: Ricarica lista unità"),
         QString::fromUtf8("Esplora il contenuto della chiavetta: Apri unità corrente"),
         QString::fromUtf8("Disconnessione sicura della chiavetta: Eject unità corrente"),
         QString::fromUtf8("Formattazione completa della chiavetta: Formatta unità corrente"),
         QString::fromUtf8("Autoplay per le unità removibili: Disattivato [è richiesto il riavvio]"),
         QStringLiteral("------------------------------------------------------------"),
         QString::fromUtf8("Rimozione di files e cartelle dalla chiavetta: Pulisci unità corrente")});
    // The dashes fill a row of their own so that Clear keeps row 6, as in the enum; without flags
    // the row can be neither selected nor activated.
    ParamListKey->item(Separator)->setFlags(Qt::NoItemFlags);
    ParamListKey->setFixedHeight(7 * 20 + 6);
    opzioni->addWidget(ParamListKey);
    LbSpKeyDrv = new QLabel(this);
    LbSpKeyDrv->setObjectName(QStringLiteral("LbSpKeyDrv"));
    opzioni->addWidget(LbSpKeyDrv);
    hide();
    parent->installEventFilter(this);
    anchor->installEventFilter(this);

    connect(chiudiOpzioni, &QToolButton::clicked, this, &QWidget::hide);
    connect(ParamListKey, &QListWidget::itemClicked, this,
            [this](QListWidgetItem* item) { emit optionChosen(static_cast<Option>(ParamListKey->row(item))); });
}

void KeyDriveOptions::toggle() {
    if (isVisible()) {
        hide();
    } else {
        // Placed before it is shown, so that it does not appear first at an old position.
        place();
        show();
        raise();
    }
    LbSpKeyDrv->clear();
    // Lets the change reach the screen before the caller goes on. Other pending events run here
    // too, so their handlers may act before toggle() returns.
    QCoreApplication::processEvents();
}

void KeyDriveOptions::place() {
    QWidget* area = parentWidget();
    // The anchor's place once the window's last resize is laid out.
    if (area->layout())
        area->layout()->activate();
    const QPoint sotto = m_anchor->mapTo(area, QPoint(0, m_anchor->height() + 2));
    const QMargins margini = layout()->contentsMargins();
    // The list's own size hint does not follow the length of its texts, so the widest row is
    // measured and the frames and margins around it are added.
    const int righe = ParamListKey->sizeHintForColumn(0) + 2 * ParamListKey->frameWidth() + margini.left() +
                      margini.right() + 2 * frameWidth() + kMargine;
    // The parent's right edge wins over the rows: with a parent 600 wide and the anchor at 100, a
    // panel that needs 520 gets 600 - 100 - 8 = 492.
    const int larghezza = std::min(std::max(sizeHint().width(), righe), area->width() - sotto.x() - kMargine);
    const int altezza = std::min(sizeHint().height(), area->height() - sotto.y() - kMargine);
    setGeometry(sotto.x(), sotto.y(), std::max(larghezza, 0), std::max(altezza, 0));
}

// A closed panel is left alone, since toggle() places it on opening. The event is passed on to the
// base class, so watching does not take it from the parent or the anchor.
bool KeyDriveOptions::eventFilter(QObject* watched, QEvent* event) {
    const bool spostato = (watched == parentWidget() && event->type() == QEvent::Resize) ||
                          (watched == m_anchor && event->type() == QEvent::Move);
    if (spostato && isVisible())
        place();
    return QFrame::eventFilter(watched, event);
}

void KeyDriveOptions::setMessage(const QString& text) {
    LbSpKeyDrv->setText(text);
}

void KeyDriveOptions::setAutoplay(bool on) {
    ParamListKey->item(Autoplay)->setText(QString::fromUtf8("Autoplay per le unità removibili: ") +
                                          (on ? QStringLiteral("Attivato") : QStringLiteral("Disattivato")) +
                                          QString::fromUtf8(" [è richiesto il riavvio]"));
}
