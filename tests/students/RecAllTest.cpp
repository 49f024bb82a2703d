#include "StudentsFixture.h"

#include "core/InstallPaths.h"
#include "students/AllieviFile.h"

namespace {

// Puts a length byte and the text's bytes at an offset of the record.
void put(QByteArray& record, int offset, const QByteArray& text) {
    record[offset] = static_cast<char>(text.size());
    record.replace(offset + 1, text.size(), text);
}

// The record of the list's layout, byte by byte: texts as length + Windows-1252 bytes, the empty
// reserved texts left at 0, the blank-filled ones full, the eight loose blanks, the status.
QByteArray handMadeRecord() {
    QByteArray r(REC_ALL::Size, '\0');
    put(r, 0, "D'ANNUNZI\xD2");                       // Cognome, with an O grave
    put(r, 21, "Fran\xE7oise");                       // Nome, with a c cedilla
    put(r, 46, "15/03/01");                           // DataN
    put(r, 55, "30/06/26");                           // ScadFr
    put(r, 163, "0042");                              // Codice
    put(r, 168, "SEGRETO");                           // Chiave
    put(r, 184, "Via Roma");                          // Indirizzo
    put(r, 210, "12/B");                              // NumCiv
    put(r, 216, "Forl\xEC");                          // Localita
    put(r, 242, QByteArray(25, ' '));                 // reserved
    put(r, 268, "47121");                             // Cap
    put(r, 274, "FC");                                // Prov
    put(r, 277, "  ");                                // reserved
    r.replace(280, 8, QByteArray(8, ' '));            // reserved loose blanks
    r[288] = 'S';                                     // Presenza
    put(r, 289, "0543 123456");                       // Telefono
    put(r, 310, QByteArray(16, ' '));                 // reserved
    put(r, 327, QByteArray(10, ' '));                 // reserved
    put(r, 338, QByteArray(10, ' '));                 // reserved
    put(r, 349, QByteArray(10, ' '));                 // reserved
    put(r, 360, "C1");                                // CatPat
    put(r, 363, "Preferisce le lezioni del mattino"); // Note
    return r;
}

REC_ALL handMadeValues() {
    REC_ALL rec;
    rec.Cognome = QStringLiteral("D'ANNUNZIÒ");
    rec.Nome = QStringLiteral("Françoise");
    rec.DataN = QStringLiteral("15/03/01");
    rec.ScadFr = QStringLiteral("30/06/26");
    rec.Codice = QStringLiteral("0042");
    rec.Chiave = QStringLiteral("SEGRETO");
    rec.Indirizzo = QStringLiteral("Via Roma");
    rec.NumCiv = QStringLiteral("12/B");
    rec.Localita = QStringLiteral("Forlì");
    rec.Cap = QStringLiteral("47121");
    rec.Prov = QStringLiteral("FC");
    rec.Presenza = 'S';
    rec.Telefono = QStringLiteral("0543 123456");
    rec.CatPat = QStringLiteral("C1");
    rec.Note = QStringLiteral("Preferisce le lezioni del mattino");
    return rec;
}

void expectSameFields(const REC_ALL& a, const REC_ALL& b) {
    EXPECT_EQ(a.Cognome, b.Cognome);
    EXPECT_EQ(a.Nome, b.Nome);
    EXPECT_EQ(a.DataN, b.DataN);
    EXPECT_EQ(a.ScadFr, b.ScadFr);
    EXPECT_EQ(a.Codice, b.Codice);
    EXPECT_EQ(a.Chiave, b.Chiave);
    EXPECT_EQ(a.Indirizzo, b.Indirizzo);
    EXPECT_EQ(a.NumCiv, b.NumCiv);
    EXPECT_EQ(a.Localita, b.Localita);
    EXPECT_EQ(a.Cap, b.Cap);
    EXPECT_EQ(a.Prov, b.Prov);
    EXPECT_EQ(a.Presenza, b.Presenza);
    EXPECT_EQ(a.Telefono, b.Telefono);
    EXPECT_EQ(a.CatPat, b.CatPat);
    EXPECT_EQ(a.Note, b.Note);
}

} // namespace

TEST(RecAll, WriterProducesTheHandAssembledRecordAndReadsItBack) {
    const QByteArray fixture = handMadeRecord();
    EXPECT_EQ(handMadeValues().toBytes().toHex(' '), fixture.toHex(' '));
    expectSameFields(REC_ALL::fromBytes(fixture.constData()), handMadeValues());
    EXPECT_EQ(REC_ALL::fromBytes(fixture.constData()).codiceNumerico(), 42);
}

TEST(RecAll, TextsAreCutToTheirFieldsAndOddBytesSurvive) {
    REC_ALL rec;
    rec.Cognome = QStringLiteral("Abcdefghijklmnopqrstuvwxyz"); // 26 characters for 20
    rec.Prov = QStringLiteral("BOLOGNA");
    rec.Note = QStringLiteral("\u4E2D ok"); // no byte for it in the code page
    rec.Presenza = 'X';
    const REC_ALL back = rec.stored();
    EXPECT_EQ(back.Cognome, QStringLiteral("Abcdefghijklmnopqrst"));
    EXPECT_EQ(back.Prov, QStringLiteral("BO"));
    EXPECT_EQ(back.Note, QStringLiteral("? ok"));
    EXPECT_EQ(back.Presenza, 'X');

    // A length byte larger than its field (a damaged file) reads as the whole field, no further.
    QByteArray damaged = rec.toBytes();
    damaged[21] = static_cast<char>(200);
    EXPECT_EQ(REC_ALL::fromBytes(damaged.constData()).Nome.size(), 15);
}

TEST(RecAll, CodeValueAndStatusAsReadersSeeThem) {
    struct Case {
        const char* codice;
        char presenza;
        int valore;
        bool attivo;
        bool cancellato;
    };
    const Case cases[] = {
        {"0007", 'S', 7, true, false},   {"7", 's', 7, true, false},    {"", 'C', 0, false, true},
        {"0361", 'c', 361, false, true}, {"12", 'X', 12, false, false},
    };
    for (const Case& c : cases) {
        REC_ALL rec;
        rec.Codice = QString::fromLatin1(c.codice);
        rec.Presenza = c.presenza;
        EXPECT_EQ(rec.codiceNumerico(), c.valore) << c.codice;
        EXPECT_EQ(rec.isAttivo(), c.attivo) << c.presenza;
        EXPECT_EQ(rec.isCancellato(), c.cancellato) << c.presenza;
    }
}

using StudentsListFile = StudentsTest;

TEST_F(StudentsListFile, PartialLastRecordIsNeverReached) {
    writeFile(listFile(), bytesOf({student("0001"), student("0002")}) + QByteArray(100, 'Z'));
    FileAllievi lista;
    ASSERT_TRUE(lista.carica(listFile()));
    EXPECT_EQ(lista.count(), 2);
    EXPECT_EQ(lista.record(1).Codice, QStringLiteral("0002"));
    // Appending puts the new record right after the last whole one.
    lista.setRecord(2, student("0003"));
    EXPECT_EQ(lista.bytes().size(), 3 * REC_ALL::Size);
}

TEST_F(StudentsListFile, LookupByCodeOrKey) {
    REC_ALL conChiave = student("0004");
    conChiave.Chiave = QStringLiteral("AB 12 C");
    writeList({student("0001"), student("0002", 'C'), student("7"), student("0002"), conChiave});

    struct Case {
        TipoRicercaAllievo tipo;
        const char* testo;
        int posizione; // -1: not found
    };
    const Case cases[] = {
        {TipoRicercaAllievo::PerCodice, "1", 0},       // completed to "0001"
        {TipoRicercaAllievo::PerCodice, " 00 01 ", 0}, // blanks dropped first
        {TipoRicercaAllievo::PerCodice, "0002", 3},    // the deleted "0002" is passed over
        {TipoRicercaAllievo::PerCodice, "7", -1},      // an unpadded code is never matched
        {TipoRicercaAllievo::PerChiave, "AB12C", 4},   // the record's key without its blanks
        {TipoRicercaAllievo::PerChiave, "AB 12\tC", 4},
        {TipoRicercaAllievo::PerChiave, "ab12c", -1}, // keys keep their case
    };
    for (const Case& c : cases) {
        const EsitoRicercaAllievo esito = REC_CercaAllievo(listFile(), c.tipo, QString::fromLatin1(c.testo));
        EXPECT_EQ(esito.posizione, c.posizione) << c.testo;
        EXPECT_EQ(esito.stato == EsitoRicercaAllievo::Stato::Trovato, c.posizione >= 0) << c.testo;
    }
    const EsitoRicercaAllievo mancante = REC_CercaAllievo(installPaths().PathStu + QStringLiteral("Nessuno.rec"),
                                                          TipoRicercaAllievo::PerCodice, QStringLiteral("1"));
    EXPECT_EQ(mancante.stato, EsitoRicercaAllievo::Stato::ErroreAccesso);
    EXPECT_FALSE(mancante.errore.isEmpty());
}
