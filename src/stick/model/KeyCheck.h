#pragma once

#include "core/Vocabulary.h"

#include <QString>

#include <functional>

// What a stick holds, as the stick window's status line tells it: the program's folder, every
// file of the stick layout, the student of its "Allievo.dat" and whether his archive reads.
struct TVerdettoKey {
    bool ok = false; // the student's archive opens with records
    QString testo;
    bool errore = false;
    // From "Allievo.dat"; all empty (language 0) when it cannot be read.
    QString codice;
    QString cognome;
    QString nome;
    QString categoria;
    int lingua = 0;
};

// The check of the stick mounted on `mountFolder`, named `unita` ("E:") in the texts.
TVerdettoKey PreReadCustomKey(const QString& mountFolder, const QString& unita);

// The verdict once the detailed report on the same stick is in (TKeyReport::Compila's result): a
// stick the verdict found fine but whose report failed a probe (a guide too small, a master too
// short...) is refused in the report's own words, so that the status line and the report agree.
TVerdettoKey withReport(TVerdettoKey verdetto, bool reportOk);

// The detailed report of a stick: one row per file with the mark of its probe ("idx:1" passed,
// "idx:0" failed, "idx:3" a guide too small to be the real one), then the multimedia setups when
// everything else passed, then the closing sentence. `riga` receives the report so far after
// every row, so the box can show each row as soon as its probe has run.
class TKeyReport {
public:
    std::function<void(const QString& html)> riga;

    // After the verdict on the same stick, whose student names the archive probed. True when the
    // verdict's result holds and every row passed.
    bool Compila(const QString& mountFolder, const TVerdettoKey& verdetto);

    QString html() const { return m_html; }

private:
    bool aggiungi(bool passato, const QString& testo, bool avviso = false);

    QString m_html;
    bool m_ok = true;
};

// The multimedia setups already on a stick (its "Vantorigo" folder or its root), as the window's
// two contents sliders show them.
enum class TContenutiPresenti { Nessuno, LibroFoto, LibroFotoAudio };
TContenutiPresenti RilevaContenutiChiavetta(const QString& cartellaKey, TModalitaQuiz modo);
// The modes whose students get the Italian audio contents.
bool ModoConAudioItaliano(TModalitaQuiz modo);
// The setup `nome` in the stick folder, else in the stick root; empty when on neither.
QString SetupContenuti(const QString& cartellaKey, const QString& nome);
