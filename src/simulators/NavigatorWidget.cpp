#include "simulators/NavigatorWidget.h"

#include "simulators/SkinColours.h"

#include <QFontMetrics>
#include <QLabel>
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

QString stileTestoStretto(const QString& colore) {
    return QStringLiteral("color:%1;background:transparent;").arg(skin::colore(colore).name());
}

QFont carattereStretto() {
    QFont font(QStringLiteral("Arial"));
    font.setPointSizeF(6.5);
    font.setBold(true);
    font.setStretch(QFont::Condensed);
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
    for (int q = 1; q <= numDomande; ++q) {
        auto* cell = new QLabel(QString::number(q), m_striscia);
        cell->setObjectName(QStringLiteral("GridDom_%1").arg(q));
        cell->setAlignment(Qt::AlignCenter);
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

void NavigatorWidget::coloraTesto(QLabel* label, const QString& nome) {
    if (m_etichetteStrette) {
        label->setStyleSheet(stileTestoStretto(nome));
        label->setFont(carattereStretto());
    } else {
        label->setStyleSheet(stileTesto(nome));
    }
    label->adjustSize();
}

// Our type is wider than the one the label positions were drawn for. In narrow tabs the words keep
// their order and move right only as far as they must: "da" after "Domanda", the first number after
// "da", "a" after it and the last number after "a".
void NavigatorWidget::distanzia(int g) {
    const TNavigatorTab& tab = m_layout[g];
    const QFontMetrics fm(carattereStretto());
    const int gap = fm.horizontalAdvance(QLatin1Char(' '));
    auto parola = [](const QString& text, int index) {
        return text.section(QLatin1Char(' '), index, index, QString::SectionSkipEmpty);
    };
    const QString da = parola(m_testiDaA[g], 0), a = parola(m_testiDaA[g], -1);
    const QString primo = parola(tab.numeri, 0), ultimo = parola(tab.numeri, -1);
    QLabel* domanda = m_etichette[g][0];
    QLabel* daA = m_etichette[g][1];
    QLabel* numeri = m_etichette[g][2];
    const int y = TabTop + 11;
    domanda->move(tab.label1, y);
    const int xDa = qMax(tab.label2, tab.label1 + fm.horizontalAdvance(domanda->text()) + gap);
    const int xPrimo = qMax(tab.label3, xDa + fm.horizontalAdvance(da) + gap);
    const int xA = xPrimo + fm.horizontalAdvance(primo) + gap;
    const int xUltimo = xA + fm.horizontalAdvance(a) + gap;
    auto spazi = [&](int from, int to) { return QString(qMax(1, (to - from + gap - 1) / gap), QLatin1Char(' ')); };
    daA->setText(da + spazi(xDa + fm.horizontalAdvance(da), xA) + a);
    numeri->setText(primo + spazi(xPrimo + fm.horizontalAdvance(primo), xUltimo) + ultimo);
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
        if (m_etichetteStrette)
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
        m_celle[q - 1]->setStyleSheet(skin::sfondo(colour) + QStringLiteral("font:8pt \"Arial\";color:#2e4a26;"));
    }
}
