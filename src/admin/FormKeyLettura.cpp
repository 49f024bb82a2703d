/*
 * Runs the reading of a student's stick from the key window. A click on a list row or the debug
 * menu picks a mode number; LetturaChiavetta then checks the selected drive, makes the stick's
 * student current and hands over to LeggiArchivioKey, which runs TStickImport with callbacks that
 * drive this window. These steps share Stato, whose KeyOperation must be koNone before a reading
 * can start.
 */
#include "admin/FormKey.h"

#include "admin/KeyCapacityBar.h"
#include "admin/KeyCheck.h"
#include "admin/StickImport.h"
#include "core/Globals.h"
#include "toolbox/TrkTools.h"

#include <QCoreApplication>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QProgressBar>

void TFormKey::collegaLettura(QLabel* funzionalita) {
    connect(IbLettura, &QListWidget::itemClicked, this,
            [this](QListWidgetItem* item) { IbLetturaClick(IbLettura->row(item)); });
    funzionalita->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(funzionalita, &QWidget::customContextMenuRequested, this, [this, funzionalita](const QPoint& punto) {
        if (StatoDebug == 0)
            return;
        QMenu menu(this);
        menu.addAction(QStringLiteral("Check importazione risposte"), this, &TFormKey::Importazionerisultati1Click);
        menu.exec(funzionalita->mapToGlobal(punto));
    });
}

void TFormKey::IbLetturaClick(int indice) {
    // Avanza processes events during a reading, so a click can arrive halfway through; it is
    // dropped unless KeyOperation is koNone.
    if (Stato.KeyOperation != koNone)
        return;
    for (int i = 0; i < IbLettura->count(); ++i)
        IbLettura->item(i)->setSelected(i == indice);
    // Row 0 reads in mode 3, which imports; row 2 in mode 2, which leaves the school's files
    // unchanged. Other rows only move the selection.
    if (indice == 0)
        LetturaChiavetta(3);
    else if (indice == 2)
        LetturaChiavetta(2);
}

// Only the check run, mode 4, shows why a stick was refused; the other modes just return false.
bool TFormKey::LetturaChiavetta(int Modo) {
    const QString d = Drives.selezionata;
    const bool controllo = Modo == 4;
    const auto rifiuta = [&](const QString& testo) {
        if (controllo)
            rkTools.vTShowMessage(this, {testo});
        return false;
    };
    if (d.isEmpty() || !Drives.DrivePronto(d))
        return rifiuta(QStringLiteral("Read NO"));
    const TVerdettoKey v = ::PreReadCustomKey(Drives.cartella(d), d);
    if (!v.ok)
        return rifiuta(QStringLiteral("Read NO"));
    if (v.codice.trimmed().toInt() <= 0)
        return rifiuta(QStringLiteral("Codice NO"));
    // The student is loaded before the archive is read because the import works on the same Stato.
    if (!Stato.LoadNewAllievoCorrente(v.codice, v.cognome, v.nome, v.categoria, static_cast<TLinguaggioId>(v.lingua),
                                      false))
        return false;
    mostraTesti();
    MostraRiepilogo();
    return LeggiArchivioKey(d, Modo);
}

bool TFormKey::LeggiArchivioKey(const QString& Unita, int Modo) {
    TStickImport lettura(Stato);
    lettura.MostraStato = [this](const QString& testo, bool errore) { MostraStato(testo, errore); };
    lettura.Avanza = [this](int posizione) {
        if (posizione != ProgressBar->value()) {
            ProgressBar->setValue(posizione);
            ProgressBar->repaint();
        }
        // "Uscita" asks to stop through the events processed here.
        QCoreApplication::processEvents();
    };
    lettura.Progresso = [this](bool visibile) { SpProgress->setVisible(visibile); };
    lettura.Capacita = [this](const TContatoriKey::PerTipo& valori, int capacita, const QString& libera) {
        CbarConteggioDom->setValues(valori, capacita, libera);
    };
    const bool letta = lettura.LeggiArchivioKey(Drives.cartella(Unita), Unita, Modo);
    // The labels and the summary are refreshed after a failed reading too.
    LbAllievo->setText(Stato.LbAllievo());
    LbNomeAllievo->setText(Stato.NomeAllievo());
    MostraRiepilogo();
    return letta;
}

void TFormKey::Importazionerisultati1Click() {
    if (Stato.KeyOperation == koNone)
        LetturaChiavetta(4);
}
