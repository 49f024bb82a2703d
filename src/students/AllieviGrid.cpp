/*
 * Implements the register's table and the operations that fill it. Grid row 0 holds the column
 * titles and students start at row 1, while Qt's model rows start at 0 for the first student, so
 * the code shifts by one between the two. CaricaAllieviInGriglia must run first: it builds the
 * rows from the list, and the statistics and language columns are then written into existing rows
 * from each student's own files. DettaglioDaRiga goes the other way and turns a row back into a
 * detail.
 */
#include "students/AllieviGrid.h"

#include "core/Giudizio.h"
#include "core/Log.h"
#include "core/WaitCursor.h"
#include "dataset/ClientDataSet.h"
#include "dataset/PacketFile.h"
#include "settings/Opzioni.h"
#include "students/Allievi.h"
#include "students/AllieviFile.h"
#include "students/DettaglioAllievo.h"
#include "students/InfoCustomRecord.h"
#include "students/LetturaAllievoRegistro.h"
#include "students/QuizFiles.h"
#include "students/StudentPaths.h"

#include <QFile>
#include <QLocale>

namespace {

// Leaves the sheets, average, judgement and two language columns empty; MostraMediaErrori and
// MostraLinguaggi fill them later.
AllieviGrid::RigaAllievo rigaGriglia(int posizione, const REC_ALL& rec) {
    QStringList riga(AllieviGrid::NumColonne);
    const QString cognome = rec.Cognome.trimmed();
    const QString nome = rec.Nome.trimmed();
    const QString categoria = rec.CatPat.trimmed();
    // This is the record's number in the file, not the grid row. With records 0 and 2 active and 1
    // deleted, grid rows 1 and 2 show "0" and "2".
    riga[AllieviGrid::ColRecord] = QString::number(posizione);
    riga[AllieviGrid::ColCodice] = rec.Codice.trimmed();
    riga[AllieviGrid::ColCognomeNome] = (cognome + QLatin1Char(' ') + nome).toUpper();
    riga[AllieviGrid::ColChiave] = rec.Chiave.trimmed();
    // "Qx" is an older spelling of the same category.
    riga[AllieviGrid::ColCatPat] = categoria == QLatin1String("Qx") ? QStringLiteral("QM") : categoria;
    riga[AllieviGrid::ColScadFr] = rec.ScadFr.trimmed();
    riga[AllieviGrid::ColTelefono] = rec.Telefono.trimmed();
    riga[AllieviGrid::ColDataN] = rec.DataN.trimmed();
    riga[AllieviGrid::ColIndirizzo] = rec.Indirizzo.trimmed();
    riga[AllieviGrid::ColNumCiv] = rec.NumCiv.trimmed();
    riga[AllieviGrid::ColLocalita] = rec.Localita.trimmed();
    riga[AllieviGrid::ColCap] = rec.Cap.trimmed();
    riga[AllieviGrid::ColProv] = rec.Prov.trimmed();
    riga[AllieviGrid::ColNote] = rec.Note.trimmed();
    // Surname and name are also kept apart because the joined column cannot be split again
    // reliably when either has several words; DettaglioDaRiga reads these two.
    riga[AllieviGrid::ColCognome] = cognome.toUpper();
    riga[AllieviGrid::ColNome] = nome.toUpper();
    return AllieviGrid::RigaAllievo(riga);
}

} // namespace

AllieviGrid::AllieviGrid(QObject* parent) : QAbstractTableModel(parent) {
    SetRowCount(1);
}

// The count includes the title row, which is never removed: 0 or less is taken as 1. Qt needs the
// begin call before m_rows changes and the end call after it, with model row numbers. Growing from
// 3 to 5 grid rows announces model rows 2 to 3, and shrinking from 5 to 3 announces the same two.
void AllieviGrid::SetRowCount(int rows) {
    const int target = qMax(rows, 1);
    const int current = RowCount();
    if (target > current) {
        beginInsertRows({}, current - 1, target - 2);
        m_rows.reserve(target); // grown by doubling, a big school's list would hold spare rows
        while (m_rows.size() < target)
            m_rows.append(RigaAllievo());
        endInsertRows();
    } else if (target < current) {
        beginRemoveRows({}, target - 1, current - 2);
        m_rows.resize(target);
        endRemoveRows();
    }
}

QString AllieviGrid::Cell(int row, int col) const {
    return CellView(row, col).toString();
}

// The view does not own its text, so it must not be kept past a change of that row. A position
// outside the grid gives an empty view.
QStringView AllieviGrid::CellView(int row, int col) const {
    if (row < 0 || row >= RowCount() || col < 0 || col >= NumColonne)
        return {};
    return m_rows[row].at(col);
}

// Equal text returns early, so views are not told to repaint for nothing. A change in row 0 is
// announced as a header change, because the model has no index for the title row.
void AllieviGrid::SetCell(int row, int col, const QString& text) {
    if (row < 0 || row >= RowCount() || col < 0 || col >= NumColonne || m_rows[row].at(col) == text)
        return;
    m_rows[row].set(col, text);
    if (row == 0)
        emit headerDataChanged(Qt::Horizontal, col, col);
    else
        emit dataChanged(index(row - 1, col), index(row - 1, col));
}

QStringList AllieviGrid::Riga(int row) const {
    return row >= 1 && row < RowCount() ? m_rows[row].toList() : QStringList();
}

// Replaces the students and leaves the titles alone. The resize comes first so that the target
// rows exist, and it announces only the rows added or removed; the single dataChanged afterwards
// covers the rows whose content was overwritten.
void AllieviGrid::SetRighe(QList<RigaAllievo> righe) {
    SetRowCount(int(righe.size()) + 1);
    for (qsizetype r = 0; r < righe.size(); ++r)
        m_rows[r + 1] = std::move(righe[r]);
    if (!righe.isEmpty())
        emit dataChanged(index(0, 0), index(int(righe.size()) - 1, NumColonne - 1));
}

// ordine lists grid rows, from 1, in their new order: {3, 1, 2} brings old row 3 to the top. The
// rows are copied out before SetRighe overwrites them, and a row not listed is dropped.
void AllieviGrid::Riordina(const std::vector<int>& ordine) {
    QList<RigaAllievo> righe;
    righe.reserve(qsizetype(ordine.size()));
    for (int riga : ordine)
        righe << m_rows.at(riga);
    SetRighe(std::move(righe));
}

int AllieviGrid::rowCount(const QModelIndex& parent) const {
    // A table has no child rows, so a valid parent gives 0, as Qt expects of a flat model.
    return parent.isValid() ? 0 : RowCount() - 1;
}

int AllieviGrid::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : NumColonne;
}

QVariant AllieviGrid::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || role != Qt::DisplayRole)
        return {};
    return Cell(index.row() + 1, index.column());
}

QVariant AllieviGrid::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole)
        return QAbstractTableModel::headerData(section, orientation, role);
    // Column titles are the cells of row 0, so they are set with SetCell(0, ...). Vertical headers
    // and other roles keep Qt's defaults.
    return Cell(0, section);
}

int TrkAllievi::CaricaAllieviInGriglia(AllieviGrid& GrAllievi) {
    const QString nomeArchivio = GetFileArchivioStu(true);
    if (nomeArchivio.isEmpty())
        return 0;
    WaitCursor attesa;
    // Whatever happens next, no student of an earlier load stays on show.
    GrAllievi.SetRowCount(1);
    // One blank student row is put in place before reading; it is what remains on show when the
    // read fails and -1 is returned. A readable list with no active students ends with the title
    // row alone.
    GrAllievi.SetRowCount(2);
    FileAllievi lista;
    if (!lista.carica(nomeArchivio)) {
        segnalaErrore(QStringLiteral("CaricaAllieviInGriglia"),
                      QStringLiteral("Errore: open file - NomeArchivioStu: ") + nomeArchivio, lista.errore(),
                      QStringLiteral("Errore durante il caricamento della situazione allievi."));
        return -1;
    }
    QList<AllieviGrid::RigaAllievo> righe;
    for (int i = 0; i < lista.count(); ++i) {
        const REC_ALL rec = lista.record(i);
        if (rec.codiceNumerico() >= 0 && rec.isAttivo())
            righe.append(rigaGriglia(i, rec));
    }
    // Counted before the move, which leaves righe without its rows.
    const int allievi = static_cast<int>(righe.size());
    GrAllievi.SetRighe(std::move(righe));
    return allievi;
}

bool TrkAllievi::LeggiMediaErrori(const QString& CodiceAllievo, int RowIndex, const QString& CatPatente,
                                  bool onlyLast15, AllieviGrid& GrAllievi, platform::FileStamp* letto) {
    const QString nomeStorico = GetNameArkStorico(codiceDi(CodiceAllievo));
    const MediaErroriLetta letta = LeggiMediaErroriDaFile(
        nomeStorico,
        onlyLast15 ? SchedePerMediaDaOpzione(Opzioni.Param_EBase.GetParameter(QStringLiteral("PResultDomXpagGrph")))
                   : 0);
    // The stamp is handed over whatever the outcome, before the result is shown, so the caller
    // gets it for a failed read as well.
    if (letto)
        *letto = letta.stamp;
    return MostraMediaErrori(letta, nomeStorico, RowIndex, CatPatente, GrAllievi);
}

bool TrkAllievi::MostraMediaErrori(const MediaErroriLetta& letta, const QString& nomeStorico, int RowIndex,
                                   const QString& CatPatente, AllieviGrid& GrAllievi) {
    const auto scrivi = [&](const QString& schede, const QString& media, const QString& giudizio) {
        GrAllievi.SetCell(RowIndex, AllieviGrid::ColSchede, schede);
        GrAllievi.SetCell(RowIndex, AllieviGrid::ColMedia, media);
        GrAllievi.SetCell(RowIndex, AllieviGrid::ColGiudizio, giudizio);
    };
    switch (letta.esito) {
    case MediaErroriLetta::Esito::Letta:
        break;
    case MediaErroriLetta::Esito::Illegibile:
        segnalaErrore(QStringLiteral("LeggiMediaErrori"),
                      QStringLiteral("Errore di apertura database storico schede - NomeFileDbStorico: ") + nomeStorico,
                      letta.errore, QStringLiteral("Errore durante l'apertura del database storico schede esame."));
        // An unreadable history is reported, then shown like one without sheets. The two cases
        // below are ordinary for a student and raise no message.
        [[fallthrough]];
    case MediaErroriLetta::Esito::SenzaStorico:
    case MediaErroriLetta::Esito::Vuota:
        scrivi(QStringLiteral("-"), QStringLiteral("-"), QStringLiteral("Non valutabile"));
        return false;
    case MediaErroriLetta::Esito::SenzaErrori:
        segnalaErrore(QStringLiteral("LeggiMediaErrori"),
                      QStringLiteral("Errore di lettura database storico schede - NomeFileDbStorico: ") + nomeStorico,
                      letta.errore, QStringLiteral("Errore durante la lettura del database storico schede esame."));
        scrivi(QStringLiteral("-"), QStringLiteral("-"), QStringLiteral("Non valutabile"));
        return false;
    }
    // Only a history that was read gets here. The ratio is per question and is scaled to one
    // sheet: 30 questions at 0.1 show 3.0, with the locale's decimal sign. The judgement takes the
    // unrounded ratio, so the one-decimal display cannot change it.
    const int domande = GetNumDomXScheda(ModalitaDaCodice(CatPatente));
    const double ratio = letta.ultime.rapporto(domande);
    scrivi(QString::number(letta.schede), QLocale().toString(domande * ratio, 'f', 1), GetGiudizio(ratio, false));
    return true;
}

bool TrkAllievi::LeggiSlLinguaggi(const QString& CodiceAllievo, int RowIndex, AllieviGrid& GrAllievi,
                                  platform::FileStamp* letto) {
    // Two numbers of the custom record: a school's register reads them for every student, so the
    // archive is read by its head, not loaded whole.
    const QString nomeArchivio = GetNameArkAllievo(codiceDi(CodiceAllievo));
    const LingueLette lette = LeggiLingueDelRegistro(nomeArchivio);
    if (letto)
        *letto = lette.stamp;
    return MostraLinguaggi(lette, CodiceAllievo, nomeArchivio, RowIndex, GrAllievi);
}

bool TrkAllievi::MostraLinguaggi(const LingueLette& lette, const QString& CodiceAllievo, const QString& nomeArchivio,
                                 int RowIndex, AllieviGrid& GrAllievi) {
    const auto scrivi = [&](int testi, int audio) {
        // The moped CIG quiz has no spoken comments at all.
        const bool senzaAudio = GrAllievi.Cell(RowIndex, AllieviGrid::ColCatPat) == QLatin1String("CG");
        GrAllievi.SetCell(RowIndex, AllieviGrid::ColLinguaTesti, QString::number(testi));
        GrAllievi.SetCell(RowIndex, AllieviGrid::ColLinguaAudio, QString::number(senzaAudio ? LiNoAudio : audio));
    };
    switch (lette.esito) {
    case LetturaInfoCustom::Letta:
        break;
    // This case is only logged, with no message to the user, unlike the missing field below. Both
    // languages fall back to Italian, and false tells the caller that the values shown are
    // defaults.
    case LetturaInfoCustom::ArchivioIllegibile:
        WriteLog({}, 2,
                 QStringLiteral(
                     "TrkAllievi.LeggiSlLinguaggi() > Errore di apertura database allievo - NomeFileDbAllievo: ") +
                     nomeArchivio + QStringLiteral(" - Eccezione: ") + lette.errore);
        scrivi(liItaliano, liItaliano);
        return false;
    case LetturaInfoCustom::ArchivioVuoto:
        scrivi(liItaliano, liItaliano);
        return false;
    case LetturaInfoCustom::SenzaCampoData:
        segnalaErrore(QStringLiteral("LeggiSlLinguaggi"),
                      QStringLiteral("Errore di lettura database allievo - NomeFileDbAllievo: ") + nomeArchivio,
                      QStringLiteral("manca il campo Data"),
                      QStringLiteral("Errore durante la lettura del database dell'allievo ") + CodiceAllievo +
                          QLatin1Char('.'));
        scrivi(liItaliano, liItaliano);
        return false;
    }
    scrivi(lette.lingue.testi, lette.lingue.commenti);
    return true;
}

// Works from the displayed text alone, so the names come back in upper case, as the grid stores
// them. A row outside the grid gives empty texts and zeros.
DettaglioAllievo DettaglioDaRiga(const AllieviGrid& griglia, int riga) {
    DettaglioAllievo d;
    const auto cella = [&](int colonna) { return griglia.Cell(riga, colonna); };
    d.Cognome = cella(AllieviGrid::ColCognome);
    d.Nome = cella(AllieviGrid::ColNome);
    d.DataN = cella(AllieviGrid::ColDataN);
    d.CatPat = cella(AllieviGrid::ColCatPat);
    d.ScadFr = cella(AllieviGrid::ColScadFr);
    d.Codice = cella(AllieviGrid::ColCodice);
    d.Chiave = cella(AllieviGrid::ColChiave);
    d.Telefono = cella(AllieviGrid::ColTelefono);
    d.Indirizzo = cella(AllieviGrid::ColIndirizzo);
    d.NumCiv = cella(AllieviGrid::ColNumCiv);
    d.Localita = cella(AllieviGrid::ColLocalita);
    d.Cap = cella(AllieviGrid::ColCap);
    d.Prov = cella(AllieviGrid::ColProv);
    d.Note = cella(AllieviGrid::ColNote);
    d.LinguaQuiz = cella(AllieviGrid::ColLinguaTesti).toInt();
    const int audio = cella(AllieviGrid::ColLinguaAudio).toInt();
    // Values 0 to 2 pass and anything else becomes 3: both -1 and 5 give 3. An empty cell reads as
    // 0 and stays 0.
    d.LinguaAudio = audio >= 0 && audio <= 2 ? audio : 3;
    return d;
}
