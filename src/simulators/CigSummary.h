#pragma once

#include "engine/CigSheet.h"
#include "simulators/PagedSummary.h"

#include <QImage>
#include <QList>

#include <functional>

class QLabel;

// The moped summary: ten question rows, each its stem ("d" + j), its road sign ("i" + j) and its
// three statements ("a" + j + "_" + k) with their answer boxes ("v" + j + "_" + k, "f" + j + "_" +
// k); five rows a page, two pages. A click on a stem, a sign or a statement names its position.
class CigSummary : public PagedSummary {
    Q_OBJECT
public:
    static constexpr int AltezzaRiga = 109; // ten rows on two pages of 545
    static constexpr int Passo = 544;       // the second page's scroll position

    explicit CigSummary(QWidget* parent);

    // Fills the rows; `segnale` gives the road sign of a figure (null: none shown).
    void carica(const QList<cig::TDomandaCig>& domande, const std::function<QImage(const QString&)>& segnale);
    // The page shown: 0 or 1.
    int pagina() const;

signals:
    void posizioneScelta(int posizione);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void disponi();

    QWidget* m_contenuto = nullptr;
    QList<QWidget*> m_righe;
    QList<QLabel*> m_domande, m_figure;
    QList<QList<QLabel*>> m_affermazioni, m_caselleV, m_caselleF; // three per row
};
