#include "simulators/NavigatorWidget.h"

#include "simulators/SkinColours.h"

#include <QFontMetrics>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>

namespace {

constexpr int TabTop = 6;
constexpr int TabHeight = 40;
constexpr int ButtonsTop = 52;
constexpr int ButtonHeight = 52;
constexpr int StripLeft = 15;
constexpr int StripWidth = 888;
constexpr int StripTop = 116;
constexpr int StripHeight = 30;

// Tabs of a seven-group navigator are too narrow for the tab words in the usual type: there they
// take a small condensed one.
constexpr int SchedaStretta = 150;

QString stileTesto(const QString& colore) {
    return QStringLiteral("color:%1;font:bold 10pt \"Arial\";background:transparent;").arg(skin::colore(colore).name());
}

QString stileColore(const QString& colore) {
    return QStringLiteral("color:%1;background:transparent;").arg(skin::colore(colore).name());
}

QFont carattereParole() {
    QFont font(QStringLiteral("Arial"));
    font.setPointSize(10);
    font.setBold(true);
    return font;
}

QFont carattereStretto() {
    QFont font(QStringLiteral("Arial"));
    font.setPointSizeF(6.5);
    font.setBold(true);
    font.setStretch(QFont::Condensed);
    return font;
}

// The strip's type: 8 points, smaller and condensed where a cell is too narrow for the widest
// number to stand apart from its neighbours (seventy cells in the strip's width).
QFont carattereCelle(int cellWidth, const QString& widest) {
    const int room = cellWidth - 4;
    QFont font(QStringLiteral("Arial"));
    font.setPointSizeF(8);
    if (QFontMetrics(font).horizontalAdvance(widest) <= room)
        return font;
    font.setStretch(QFont::Condensed);
    while (font.pointSizeF() > 5 && QFontMetrics(font).horizontalAdvance(widest) > room)
        font.setPointSizeF(font.pointSizeF() - 0.5);
    return font;
}

QString stileRiquadro(const QString& colore) {
    return QStringLiteral("QPushButton{%1border:1px solid #7d9470;border-radius:4px;}").arg(skin::sfondo(colore));
}

} // namespace

NavigatorWidget::NavigatorWidget(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("SpNavigator"));
    setAttribute(Qt::WA_StyledBackground);
    setStyleSheet(QStringLiteral("#SpNavigator{background:#d3e4c8;border:1px solid #7d9470;border-radius:6px;}"));
    for (int g = 0; g < MaxGruppi; ++g) {
        const QChar letter(QLatin1Char(char('A' + g)));
        auto* tab = new QPushButton(this);
        tab->setObjectName(QStringLiteral("Select_") + letter);
        tab->setFocusPolicy(Qt::NoFocus);
        tab->hide();
        const int first = g * PerGruppo + 1;
        connect(tab, &QPushButton::clicked, this, [this, first] { emit gruppoScelto(first); });
        m_schede << tab;
        QList<QLabel*> labels;
        for (int l = 1; l <= 3; ++l) {
            auto* label = new QLabel(this);
            label->setObjectName(QStringLiteral("Select_") + letter + QString::number(l));
            label->setAttribute(Qt::WA_TransparentForMouseEvents);
            label->hide();
            labels << label;
        }
        m_etichette << labels;
    }
    const int passo = StripWidth / PerGruppo;
    for (int k = 1; k <= PerGruppo; ++k) {
        auto* button = new QPushButton(this);
        button->setObjectName(QStringLiteral("DM_%1").arg(k));
        button->setFocusPolicy(Qt::NoFocus);
        button->setGeometry(StripLeft + (k - 1) * passo + 3, ButtonsTop, passo - 6, ButtonHeight);
        connect(button, &QPushButton::clicked, this, [this, k] { emit posizioneScelta(k + PerGruppo * m_gruppo); });
        m_posizioni << button;
        auto* number = new QLabel(button);
        number->setObjectName(QStringLiteral("NM_%1").arg(k));
        number->setAlignment(Qt::AlignCenter);
        number->setGeometry(0, 0, passo - 6, ButtonHeight);
        number->setAttribute(Qt::WA_TransparentForMouseEvents);
        m_numeri << number;
    }
    m_striscia = new QWidget(this);
    m_striscia->setObjectName(QStringLiteral("GridDom"));
    m_striscia->setGeometry(StripLeft, StripTop, StripWidth, StripHeight);
    m_striscia->installEventFilter(this);
}

bool NavigatorWidget::eventFilter(QObject* watched, QEvent* event) {
    if (watched == m_striscia && event->type() == QEvent::MouseButtonPress)
        emit strisciaPremuta(static_cast<QMouseEvent*>(event)->position().toPoint().x(), m_striscia->width());
    return QWidget::eventFilter(watched, event);
}

void NavigatorWidget::impostaSchede(const QList<TNavigatorTab>& schede, int numDomande) {
    m_numDomande = numDomande;
    m_etichetteStrette = false;
    for (const TNavigatorTab& tab : schede)
        m_etichetteStrette = m_etichetteStrette || tab.width < SchedaStretta;
    for (int g = 0; g < MaxGruppi; ++g) {
        const bool visible = g < schede.size();
        m_schede[g]->setVisible(visible);
        for (QLabel* label : m_etichette[g])
            label->setVisible(visible);
        if (!visible)
            continue;
        const TNavigatorTab& tab = schede[g];
        m_layout[g] = tab;
        m_schede[g]->setGeometry(tab.left, TabTop, tab.width, TabHeight);
        const int lefts[] = {tab.label1, tab.label2, tab.label3};
        for (int l = 0; l < 3; ++l) {
            m_etichette[g][l]->move(lefts[l], TabTop + 11);
            m_etichette[g][l]->raise();
        }
        m_etichette[g][2]->setText(tab.numeri);
        m_etichette[g][2]->adjustSize();
    }
    qDeleteAll(m_celle);
    m_celle.clear();
    const QFont cellFont = carattereCelle(StripWidth / qMax(1, numDomande) - 1, QString::number(numDomande));
    for (int q = 1; q <= numDomande; ++q) {
        auto* cell = new QLabel(QString::number(q), m_striscia);
        cell->setObjectName(QStringLiteral("GridDom_%1").arg(q));
        cell->setAlignment(Qt::AlignCenter);
        cell->setFont(cellFont);
        const int left = (q - 1) * StripWidth / numDomande;
        cell->setGeometry(left, 0, q * StripWidth / numDomande - left - 1, StripHeight);
        cell->show();
        m_celle << cell;
    }
}

void NavigatorWidget::impostaSfondo(const QPixmap& sfondo) {
    m_sfondo = sfondo;
    update();
}

void NavigatorWidget::paintEvent(QPaintEvent* event) {
    QWidget::paintEvent(event);
    if (m_sfondo.isNull())
        return;
    QPainter painter(this);
    painter.drawPixmap(rect(), m_sfondo);
}

void NavigatorWidget::impostaTesti(const QString& domanda, const QStringList& daA) {
    for (int g = 0; g < MaxGruppi; ++g) {
        m_etichette[g][0]->setText(domanda);
        m_testiDaA[g] = daA.value(g);
        m_etichette[g][1]->setText(daA.value(g));
        for (QLabel* label : m_etichette[g])
            label->adjustSize();
    }
}

// The tab words take their type from the label itself, not from a style sheet: the blanks between
// them are measured in that type, and a style sheet's type reaches a label only when it is
// polished, which may come after the measure.
void NavigatorWidget::coloraTesto(QLabel* label, const QString& nome) {
    label->setStyleSheet(stileColore(nome));
    label->setFont(m_etichetteStrette ? carattereStretto() : carattereParole());
    label->adjustSize();
}

// Our type is wider than the one the label positions were drawn for, and the words differ in
// width from language to language. The second and third labels lie over each other ("da ... a" and
// "1 ... 10"), so each word goes where the widths of the words before it put it: "da" after
// "Domanda", the first number after "da", "a" after it and the last number after "a", each at least
// a blank from the one before and never left of the place the layout gives it.
void NavigatorWidget::distanzia(int g) {
    const TNavigatorTab& tab = m_layout[g];
    QLabel* domanda = m_etichette[g][0];
    QLabel* daA = m_etichette[g][1];
    QLabel* numeri = m_etichette[g][2];
    const QFontMetrics fm(m_etichetteStrette ? carattereStretto() : carattereParole());
    const int gap = fm.horizontalAdvance(QLatin1Char(' ')) + 2;
    auto parola = [](const QString& text, int index) {
        return text.section(QLatin1Char(' '), index, index, QString::SectionSkipEmpty);
    };
    // `first`, then blanks enough that `second` starts at `at` or after; where it really starts.
    auto coppia = [&](const QString& first, int left, int at, const QString& second, int* secondLeft) {
        QString blanks(QLatin1Char(' '));
        while (left + fm.horizontalAdvance(first + blanks) < at)
            blanks += QLatin1Char(' ');
        *secondLeft = left + fm.horizontalAdvance(first + blanks);
        return first + blanks + second;
    };
    const QString da = parola(m_testiDaA[g], 0), a = parola(m_testiDaA[g], -1);
    const QString primo = parola(tab.numeri, 0), ultimo = parola(tab.numeri, -1);
    const int xDa = qMax(tab.label2, tab.label1 + fm.horizontalAdvance(domanda->text()) + gap);
    const int xPrimo = qMax(tab.label3, xDa + fm.horizontalAdvance(da) + gap);
    int xA = 0, xUltimo = 0;
    daA->setText(coppia(da, xDa, xPrimo + fm.horizontalAdvance(primo) + gap, a, &xA));
    numeri->setText(coppia(primo, xPrimo, xA + fm.horizontalAdvance(a) + gap, ultimo, &xUltimo));
    const int y = TabTop + 11;
    domanda->move(tab.label1, y);
    daA->move(xDa, y);
    numeri->move(xPrimo, y);
    for (QLabel* label : m_etichette[g])
        label->adjustSize();
}

void NavigatorWidget::mostra(int indice, const std::function<bool(int)>& risposta) {
    m_gruppo = (indice - 1) / PerGruppo;
    auto completo = [&](int g) {
        for (int q = g * PerGruppo + 1; q <= qMin(m_numDomande, (g + 1) * PerGruppo); ++q)
            if (!risposta(q))
                return false;
        return true; // a group beyond the sheet counts as complete
    };
    for (int g = 0; g < MaxGruppi; ++g) {
        m_schede[g]->setStyleSheet(stileRiquadro(completo(g) ? QStringLiteral("Verde_SIM") : QStringLiteral("Bianco")));
        for (QLabel* label : m_etichette[g])
            coloraTesto(label, g == m_gruppo ? QStringLiteral("SelectCol") : QStringLiteral("VerdeTxt"));
        if (m_schede[g]->isVisibleTo(this))
            distanzia(g);
    }
    for (int k = 1; k <= PerGruppo; ++k) {
        const int q = m_gruppo * PerGruppo + k;
        QString text = QString::number(q);
        if (q < 10)
            text.prepend(QLatin1Char(' '));
        m_numeri[k - 1]->setText(text);
        m_numeri[k - 1]->setStyleSheet(
            stileTesto(q == indice ? QStringLiteral("SelectCol") : QStringLiteral("VerdeTxt")) +
            QStringLiteral("font-size:16pt;"));
        m_posizioni[k - 1]->setStyleSheet(
            stileRiquadro(q <= m_numDomande && risposta(q) ? QStringLiteral("Verde_SIM") : QStringLiteral("Bianco")));
        m_posizioni[k - 1]->setEnabled(q <= m_numDomande);
    }
    for (int q = 1; q <= m_celle.size(); ++q) {
        const QString colour = q == indice   ? QStringLiteral("NumSelect")
                               : risposta(q) ? QStringLiteral("Verde_SIM")
                                             : QStringLiteral("Bianco");
        m_celle[q - 1]->setStyleSheet(skin::sfondo(colour) + QStringLiteral("color:#2e4a26;"));
    }
}
