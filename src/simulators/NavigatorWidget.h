#pragma once

#include <QList>
#include <QPixmap>
#include <QString>
#include <QWidget>

#include <array>
#include <functional>

class QLabel;
class QPushButton;

// Where a group tab of the navigator sits and where its three labels go ("Domanda", "da ... a",
// the first and last number of the group), in the navigator's coordinates.
struct TNavigatorTab {
    int left = 0;
    int width = 0;
    int label1 = 0;
    int label2 = 0;
    int label3 = 0;
    QString numeri; // "1     10"
};

// The navigator of the single-statement exam windows: a tab per group of ten positions
// (Select_A ..), ten position buttons of the current group (DM_1 .. DM_10 with their numbers
// NM_1 .. NM_10) and a strip with one cell per position of the sheet (GridDom).
class NavigatorWidget : public QWidget {
    Q_OBJECT
public:
    static constexpr int MaxGruppi = 7;
    static constexpr int PerGruppo = 10;

    explicit NavigatorWidget(QWidget* parent);

    // The tabs of a sheet of `numDomande` positions; tabs beyond the list are hidden.
    void impostaSchede(const QList<TNavigatorTab>& schede, int numDomande);
    // The picture behind tabs, buttons and strip; a null one leaves the plain panel.
    void impostaSfondo(const QPixmap& sfondo);
    // The words of every tab: first label, second label per tab.
    void impostaTesti(const QString& domanda, const QStringList& daA);
    // Colours tabs, buttons, numbers and strip for position `indice`.
    void mostra(int indice, const std::function<bool(int)>& risposta);

    QPushButton* scheda(int gruppo) const { return m_schede.value(gruppo); } // 0-based
    QPushButton* posizione(int k) const { return m_posizioni.value(k - 1); } // 1..10
    QLabel* cella(int q) const { return m_celle.value(q - 1); }              // 1..N
    int gruppoCorrente() const { return m_gruppo; }

signals:
    // A tab was clicked: its first position.
    void gruppoScelto(int primaPosizione);
    // A position button was clicked: the sheet position it stands for in the current group.
    void posizioneScelta(int posizione);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void coloraTesto(QLabel* label, const QString& nome);
    void distanzia(int gruppo);

    QList<QPushButton*> m_schede;
    QList<QList<QLabel*>> m_etichette; // three per tab
    QList<QPushButton*> m_posizioni;
    QList<QLabel*> m_numeri;
    QWidget* m_striscia = nullptr;
    QList<QLabel*> m_celle;
    int m_numDomande = 0;
    int m_gruppo = 0;
    bool m_etichetteStrette = false;
    std::array<TNavigatorTab, MaxGruppi> m_layout{};
    std::array<QString, MaxGruppi> m_testiDaA{};
    QPixmap m_sfondo;
};
