#include "Comandi.h"

#include "core/Globals.h"
#include "core/InstallPaths.h"
#include "platform/PathMap.h"
#include "startup/ToolStart.h"
#include "students/Allievi.h"
#include "students/AllieviFile.h"
#include "students/AllieviGrid.h"
#include "students/CategoriePatente.h"
#include "students/QuizFiles.h"
#include "students/StudentsListLock.h"
#include "toolbox/ToolsText.h"

#include <QDate>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <algorithm>

namespace {

// The categories the register offers a new student or a change of category.
QStringList categorieOfferte() {
    QStringList codici;
    for (const CategoriaPatente& c : CategoriePatente())
        codici << c.codice;
    return codici;
}

// The data tree's students folder and archives folder become the program's folders, cleared of
// what a crash left there as the program's start clears them.
void usaAlbero(const QString& albero, QTextStream& err) {
    installPaths().PathRdb = platform::PathMap::folder(albero);
    startToolOnFolders(QStringLiteral("vt-students"), installPaths().PathRdb + QStringLiteral("Allievi/"),
                       installPaths().PathRdb + QStringLiteral("Schede/"), err);
}

// A student's code as typed: one to four digits, 1 to 9999, written back with four. Anything else
// (a fifth digit, letters, signs, blanks) is refused rather than read as some other student.
bool codiceA4Cifre(const QString& codice, QString& codice4, QTextStream& err) {
    const bool cifre = !codice.isEmpty() && codice.size() <= 4 &&
                       std::all_of(codice.begin(), codice.end(), [](QChar c) { return c >= u'0' && c <= u'9'; });
    if (!cifre || codice.toInt() < 1) {
        err << "vt-students: codice \"" << codice << "\" non valido: da 1 a 4 cifre, da 1 a 9999.\n";
        return false;
    }
    codice4 = TrkToolsText::PadL0(codice.toInt(), 4);
    return true;
}

// A date as the register writes it, gg/mm/aa or gg/mm/aaaa, that the calendar has; empty is no date.
// Two-digit years may be of either century (29/02/00 is a day of 2000).
bool dataValida(const QString& testo) {
    if (testo.isEmpty())
        return true;
    const QStringList parti = testo.split(QLatin1Char('/'));
    if (parti.size() != 3 || (parti[2].size() != 2 && parti[2].size() != 4))
        return false;
    bool giornoOk = false, meseOk = false, annoOk = false;
    const int giorno = parti[0].toInt(&giornoOk);
    const int mese = parti[1].toInt(&meseOk);
    const int anno = parti[2].toInt(&annoOk);
    if (!giornoOk || !meseOk || !annoOk)
        return false;
    if (parti[2].size() == 4)
        return QDate(anno, mese, giorno).isValid();
    return QDate(1900 + anno, mese, giorno).isValid() || QDate(2000 + anno, mese, giorno).isValid();
}

// A key opens one student's archives only: no other student of the list may have it.
bool chiaveLibera(const QString& chiave, const QString& codice, QTextStream& err) {
    const QString file = installPaths().PathStu + QStringLiteral("Allievi.rec");
    FileAllievi lista;
    if (chiave.isEmpty() || !QFile::exists(file) || !lista.carica(file))
        return true;
    for (int i = 0; i < lista.count(); ++i) {
        const REC_ALL rec = lista.record(i);
        if (!rec.isCancellato() && rec.Codice != codice &&
            rec.Chiave.trimmed().compare(chiave, Qt::CaseInsensitive) == 0) {
            err << "vt-students: la chiave \"" << chiave << "\" è già dell'allievo " << rec.Codice << ".\n";
            return false;
        }
    }
    return true;
}

bool leggiLingua(const ValoriDettaglio& valori, const QString& nome, int massimo, int& lingua, QTextStream& err) {
    if (!valori.contains(nome))
        return true;
    bool ok = false;
    const int valore = valori.value(nome).toInt(&ok);
    if (!ok || valore < 0 || valore > massimo) {
        err << "vt-students: --" << nome << " vuole un numero da 0 a " << massimo << ".\n";
        return false;
    }
    lingua = valore;
    return true;
}

// The languages are kept in the student's own archive, which his first login makes: a language
// asked for a student without one would be dropped, so it is refused before anything is written.
bool lingueSenzaArchivio(const ValoriDettaglio& valori, const QString& codice4, QTextStream& err) {
    if (!valori.contains(QStringLiteral("lingua-quiz")) && !valori.contains(QStringLiteral("lingua-audio")))
        return false;
    if (!codice4.isEmpty() && QFileInfo::exists(GetNameArkAllievo(codice4.toInt())))
        return false;
    err << "vt-students: le lingue si registrano nell'archivio personale dell'allievo, che nasce al suo primo "
           "accesso: impostarle dopo il primo accesso, con vt-students edit o dal registro.\n";
    return true;
}

// Puts the given values over the detail; false with a message for a value the register refuses.
// `categoriaPropria` is the student's category before the edit (empty for a new student): he keeps
// it, offered or not, as the register keeps it (older lists hold categories it no longer offers).
bool applicaValori(const ValoriDettaglio& valori, const QString& categoriaPropria, DettaglioAllievo& d,
                   QTextStream& err) {
    const QList<QPair<QString, QString DettaglioAllievo::*>> testi = {
        {"cognome", &DettaglioAllievo::Cognome},   {"nome", &DettaglioAllievo::Nome},
        {"nascita", &DettaglioAllievo::DataN},     {"categoria", &DettaglioAllievo::CatPat},
        {"scadenza", &DettaglioAllievo::ScadFr},   {"chiave", &DettaglioAllievo::Chiave},
        {"telefono", &DettaglioAllievo::Telefono}, {"indirizzo", &DettaglioAllievo::Indirizzo},
        {"civico", &DettaglioAllievo::NumCiv},     {"localita", &DettaglioAllievo::Localita},
        {"cap", &DettaglioAllievo::Cap},           {"prov", &DettaglioAllievo::Prov},
        {"note", &DettaglioAllievo::Note},
    };
    for (const auto& [nome, campo] : testi) {
        if (valori.contains(nome))
            d.*campo = valori.value(nome).trimmed();
    }
    if (valori.contains(QStringLiteral("categoria")))
        d.CatPat = d.CatPat.toUpper();
    // The login looks keys up in upper case: a key kept in lower case would never match.
    d.Chiave = d.Chiave.toUpper();
    if (d.Cognome.isEmpty()) {
        err << "vt-students: il cognome è obbligatorio.\n";
        return false;
    }
    // Only the dates given now: an old record's stored date is the register's business.
    for (const char* nome : {"nascita", "scadenza"}) {
        const QString data = valori.value(QLatin1String(nome)).trimmed();
        if (!dataValida(data)) {
            err << "vt-students: --" << nome << " \"" << data << "\" non è una data valida (gg/mm/aa).\n";
            return false;
        }
    }
    if (d.CatPat != categoriaPropria && !categorieOfferte().contains(d.CatPat)) {
        err << "vt-students: categoria \"" << d.CatPat << "\" sconosciuta; valori ammessi: "
            << categorieOfferte().join(' ') << ".\n";
        return false;
    }
    return leggiLingua(valori, QStringLiteral("lingua-quiz"), 2, d.LinguaQuiz, err) &&
           leggiLingua(valori, QStringLiteral("lingua-audio"), 3, d.LinguaAudio, err);
}

// A new tree gets an empty list; under the list's lock, so that a station adding at the same time
// never sees its first student replaced by the empty list.
bool preparaElenco(QString& errore) {
    StudentsListLock blocco(installPaths().PathStu);
    if (!blocco.acquire()) {
        errore = blocco.errorString();
        return false;
    }
    return !rkAllievi.GetFileArchivioStu(true).isEmpty() ||
           FileAllievi::scriviFile(installPaths().PathStu + QStringLiteral("Allievi.rec"), {}, &errore);
}

} // namespace

const QList<QPair<QString, QString>>& opzioniDettaglio() {
    static const QList<QPair<QString, QString>> opzioni = {
        {"cognome", "cognome (obbligatorio)"},
        {"nome", "nome"},
        {"nascita", "data di nascita gg/mm/aa"},
        {"categoria", "categoria della patente: " + categorieOfferte().join(' ') +
                          " (un nuovo allievo ha B se non è data; modificato, l'allievo tiene la sua)"},
        {"scadenza", "scadenza del foglio rosa gg/mm/aa"},
        {"chiave", "chiave di accesso"},
        {"telefono", "telefono"},
        {"indirizzo", "via"},
        {"civico", "numero civico"},
        {"localita", "località"},
        {"cap", "CAP"},
        {"prov", "provincia"},
        {"note", "note"},
        {"lingua-quiz", "lingua dei testi: 0 italiano, 1 francese, 2 tedesco (allievo con archivio personale)"},
        {"lingua-audio", "lingua dell'audio: 0 italiano, 1 francese, 2 tedesco, 3 nessun audio (come sopra)"},
    };
    return opzioni;
}

int elencaAllievi(const QString& fileAllievi, QTextStream& out, QTextStream& err) {
    // A list of a data tree is read as the program would find it: a restore or a change of the
    // list cut short is finished or undone first, never shown half done.
    startToolOnTreeOf(QStringLiteral("vt-students"), fileAllievi, err);
    FileAllievi lista;
    if (!lista.carica(fileAllievi)) {
        err << "vt-students: impossibile leggere \"" << fileAllievi << "\": " << lista.errore() << '\n';
        return 1;
    }
    for (int i = 0; i < lista.count(); ++i) {
        const REC_ALL rec = lista.record(i);
        out << rec.Codice << '\t' << QChar::fromLatin1(rec.Presenza) << '\t' << rec.Cognome << '\t' << rec.Nome << '\t'
            << rec.CatPat << '\n';
    }
    return 0;
}

int aggiungiAllievo(const QString& albero, const ValoriDettaglio& valori, QTextStream& out, QTextStream& err) {
    DettaglioAllievo d;
    d.CatPat = QStringLiteral("B");
    usaAlbero(albero, err);
    if (lingueSenzaArchivio(valori, {}, err) || !applicaValori(valori, {}, d, err) ||
        !chiaveLibera(d.Chiave, {}, err))
        return 2;
    QString errore;
    if (!QDir().mkpath(installPaths().PathStu) || !QDir().mkpath(installPaths().PathAll) || !preparaElenco(errore)) {
        err << "vt-students: impossibile preparare l'elenco allievi in \"" << installPaths().PathStu << "\" " << errore
            << '\n';
        return 1;
    }
    const int codice = rkAllievi.addStudent(ModalitaDaCodice(d.CatPat), d);
    if (codice <= 0)
        return 1;
    out << TrkToolsText::PadL0(codice, 4) << '\n';
    return 0;
}

int modificaAllievo(const QString& albero, const QString& codice, const ValoriDettaglio& valori, QTextStream& out,
                    QTextStream& err) {
    QString codice4;
    if (!codiceA4Cifre(codice, codice4, err))
        return 2;
    usaAlbero(albero, err);
    AllieviGrid griglia;
    if (rkAllievi.CaricaAllieviInGriglia(griglia) <= 0 && rkAllievi.GetFileArchivioStu(false).isEmpty())
        return 1;
    int riga = 0;
    for (int r = 1; r < griglia.RowCount() && riga == 0; ++r) {
        if (griglia.Cell(r, AllieviGrid::ColCodice) == codice4)
            riga = r;
    }
    if (riga == 0) {
        err << "vt-students: nessun allievo con il codice " << codice4 << ".\n";
        return 1;
    }
    rkAllievi.LeggiSlLinguaggi(codice4, riga, griglia);
    DettaglioAllievo d = DettaglioDaRiga(griglia, riga);
    const QString categoriaPrima = d.CatPat;
    if (!applicaValori(valori, categoriaPrima, d, err) || !chiaveLibera(d.Chiave, codice4, err))
        return 2;
    // A new category needs archives of its own kind: the old ones go, as in the register, in the
    // same step as the record.
    const bool nuoviArchivi = d.CatPat != categoriaPrima;
    if (lingueSenzaArchivio(valori, nuoviArchivi ? QString() : codice4, err))
        return 2;
    const bool fatto = rkAllievi.editStudent(riga, griglia.Cell(riga, AllieviGrid::ColRecord).toInt(), codice4,
                                             ModalitaDaCodice(d.CatPat), nuoviArchivi, d, griglia);
    if (!fatto)
        return 1;
    out << codice4 << '\n';
    return 0;
}

int eliminaAllievo(const QString& albero, const QString& codice, QTextStream& out, QTextStream& err) {
    QString codice4;
    if (!codiceA4Cifre(codice, codice4, err))
        return 2;
    usaAlbero(albero, err);
    if (rkAllievi.GetFileArchivioStu(false).isEmpty())
        return 1;
    if (!rkAllievi.CancellaAllievo(codice4)) {
        err << "vt-students: impossibile eliminare l'allievo " << codice4 << ".\n";
        return 1;
    }
    if (!rkAllievi.SalvaModificheArchivio(true))
        return 1;
    out << codice4 << '\n';
    return 0;
}
