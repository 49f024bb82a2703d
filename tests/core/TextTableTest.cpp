/*
 * Checks the table of interface texts, which tableText reads by row (a Txt value) and language: 0
 * Italian, 1 French, 2 German, 3 English. Rows fall into two groups. Those listed in kGiven must
 * match their four texts to the letter, while the translations of the others must have the same
 * blanks, breaks, placeholders and quotes as their Italian text. The remaining tests fix some
 * Italian texts, the number of rows and the fallback for a language outside the table.
 */
#include "core/TextTable.h"

#include <QRegularExpression>

#include <algorithm>
#include <iterator>

#include <gtest/gtest.h>

namespace {

// Counts plain spaces only, so a tab or a non-breaking space ends the run. A text made only of
// blanks gives its full length, and an empty one gives 0.
int leadingBlanks(const QString& s) {
    int n = 0;
    while (n < s.size() && s[n] == QLatin1Char(' '))
        ++n;
    return n;
}

int trailingBlanks(const QString& s) {
    int n = 0;
    // The size test comes first and keeps the index from falling below 0 when the whole text is
    // blank.
    while (n < s.size() && s[s.size() - 1 - n] == QLatin1Char(' '))
        ++n;
    return n;
}

// Lists the %d and %s marks in the order they stand. Comparing two such lists also catches a
// translation that swaps them, which a count would miss.
QStringList placeholders(const QString& s) {
    static const QRegularExpression placeholder(QStringLiteral("%[ds]"));
    QStringList found;
    // No step in the loop header: next() moves the iterator on.
    for (auto it = placeholder.globalMatch(s); it.hasNext();)
        found << it.next().captured();
    return found;
}

// Lets a loop walk the table by number. It needs the Txt values to run from 0 without gaps, with
// the last one equal to TextRowCount - 1.
Txt rowAt(int index) {
    return static_cast<Txt>(index);
}

// Rows whose four texts are fixed: the screens show them exactly as written here, odd wording,
// case and blanks included.
struct Given {
    // The position in text is the language number, so the order is Italian, French, German,
    // English. Each row needs all four, because a shorter list would leave null pointers at the
    // end.
    Txt row;
    const char* text[TextLanguageCount];
};

// Adding a row here swaps the shape check for an exact one. Blanks count: the English text of
// MenuPrecedenzeAnimate ends in a space that the Italian lacks, which the shape check would
// refuse.
const Given kGiven[] = {
    {Txt::LoginUtente, {"Login utente", "Connexion de l'utilisateur", "Benutzeranmeldung", "User login"}},
    {Txt::CodiceUtente, {"Codice utente", "Code utilisateur", "Benutzer-Code", "User code"}},
    {Txt::Chiave, {"Chiave", "Clés", "Schlüssel", "Key"}},
    {Txt::StatoAutenticazione,
     {"  Autenticazione...", "  Authentification...", "  Authentication...", "  Authentication..."}},
    {Txt::Funzionalita, {"Funzionalità", "Fonctionnalité", "Funktionalität", "Functionality"}},
    {Txt::UscitaDaVantorigo, {"Uscita da Vantorigo", "Sortir Vantorigo", "Verlassen Vantorigo", "Exit Vantorigo"}},
    {Txt::RevisioneErroreDomanda,
     {"Revisione errore della domanda n. ", "Révision erreur de la question n. ", "Revision Fehler von der Frage n. ",
      "Review error of the question n. "}},
    {Txt::ComplimentiNessunErrore,
     {"Complimenti, non hai commesso errori!", "Félicitations, vous faites pas de fautes!",
      "Herzlichen Glückwunsch, Sie haben keine Fehler!", "Congratulations, you made no mistakes!"}},
    {Txt::Errori, {"errori", "erreurs", "Fehler", "errors"}},
    {Txt::IdoneoMaHaiCommesso,
     {"IDONEO, ma hai commesso ", "APTE, mais tu as commis ", "GEEIGNET, aber Sie haben sich verpflichtet ",
      "SUITABLE, but you have committed "}},
    {Txt::IdoneoUnErrore,
     {"IDONEO, ma hai commesso 1 errore!", "APTE, mais tu as commis 1 erreur!",
      "GEEIGNET, aber Sie haben einen Fehler gemacht!", "SUITABLE, but you made a mistake!"}},
    {Txt::NonIdoneoHaiCommesso,
     {"NON IDONEO, hai commesso ", "PAS APTE, tu as commis ", "NICHT GEEIGNET, haben Sie begangen ",
      "NOT SUITABLE, you have committed "}},
    {Txt::ErroreInveceLaRisposta,
     {"ERRORE, INVECE LA RISPOSTA È ", "ERREUR, AU LIEU LA RÉPONSE EST ", "ERROR, STATT DIE ANTWORT IST ",
      "ERROR, INSTEAD THE ANSWER IS "}},
    {Txt::Vera, {"VERA", "VRAIE", "ECHTER", "TRUE"}},
    {Txt::Falsa, {"FALSA", "FAUSSE", "FALSCH", "FALSE"}},
    {Txt::Ottimo, {"Ottimo", "Excellente", "Excellent", "Optimal"}},
    {Txt::Buono, {"Buono", "Bonne", "Gutschein", "Bond"}},
    {Txt::Discreto, {"Discreto", "Discrète", "Diskret", "Discreet"}},
    {Txt::Sufficiente, {"Sufficiente", "Suffisante", "Ausreichend", "Sufficient"}},
    {Txt::Insufficiente, {"Insufficiente", "Insuffisant", "Unzureichend", "Insufficient"}},
    {Txt::Idoneo, {"Idoneo", "Apte", "Geeignet", "Suitable"}},
    {Txt::NonIdoneo, {"Non idoneo", "Pas apte", "Nicht geeignet", "Not suitable"}},
    {Txt::NonValutabile, {"Non valutabile", "Pas évaluable", "Nicht schätzbar", "Not valued"}},
    {Txt::NonValutabileSigla, {"N.V.", "P.E.", "N.S.", "N.V."}},
    {Txt::MenuPrecedenzeAnimate,
     {"Menu precedenze animate", "Menus priorités animées", "Speisekarte kreuzt sich belebt",
      "Menus animated precedences "}},
    {Txt::PrecedenzaAnimata, {"Precedenza animata", "Priorité animée", "Lebhafte Kreuzung", "Animated precedence"}},
    {Txt::CliccareVeicoliInOrdine,
     {"Cliccare i veicoli nell'ordine che si ritiene corretto poi su \"Avvio sequenza\" o sull'incrocio  [Invio]",
      "Cliquer les véhicules dans le ordre qui on retient corrigé ensuite sur \"Départ séquence\" ou sur la priorité "
      "[Envoie]",
      "Die Fahrzeuge in der Ordnung klicken, der korrekte sich hält dann \"Start Sequenz\" oder der Kreuzung [Enter]",
      "To click the vehicles in the order that is considered corrected then on \"Start sequence\" or the crossing "
      "[Enter]"}},
    {Txt::IncrocioSelezionato,
     {"Incrocio selezionato", "Priorité sélectionné", "Ausgewählt Kreuzung", "Selected crossing"}},
    {Txt::Prima, {"Prima", "D'abord", "Vorher", "Before"}},
    {Txt::Dopo, {"Dopo", "Après", "Nachher", "After"}},
    {Txt::Aiuto, {"Aiuto", "Aide", "Hilfe", "Help"}},
    {Txt::Destre, {"Destre", "Droites", "Rechte", "Rights"}},
    {Txt::Vere, {"Vere", "Vraies", "Echte", "Trues"}},
    {Txt::NuovoIncrocio, {"Nuovo incrocio", "Nouvelle priorité", "Neue Kreuzung", "New precedence"}},
    {Txt::AvvioSequenza, {"Avvio sequenza", "Départ séquence", "Start sequenz", "Start sequence"}},
    {Txt::SoloPrecedenzeQuizAB,
     {"Solo precedenze del quiz A e B", "Seulement priorités du quiz A et B", "Nur über die Quiz Quiz A und B",
      "Only A and B of the quiz precedence"}},
    {Txt::SoloPrecedenzeQuizAM,
     {"Solo precedenze dei quiz AM", "Seulement priorités du quiz AM", "Nur über die Quiz AM",
      "Only precedence the quiz AM"}},
    {Txt::TuttePrecedenzePieghevole,
     {"Tutte le precedenze del pieghevole", "Toutes les priorités du repliable", "All die Vorränge von klapp",
      "All the precedences of the fold"}},
    {Txt::CliccarePerSelezionareIncrocio,
     {"Cliccare con il tasto sinistro per selezionare l'incrocio n. ",
      "Cliquer avec la touche sinistre pour sélectionner la priorité n. ",
      "Klicken Sie mit der linken Maustaste auf den Schnittpunkt wählen n. ",
      "To click with the key left in order to select the crossing n. "}},
    {Txt::FrecceDirezione,
     {"[Frecce su/giu/dx/sx]", "[Flèches su/giu/dx/sx]", "[Pfeile su/giu/dx/sx]", "[Arrows su/giu/dx/sx]"}},
    {Txt::Continua, {"Continua", "Continuer", "Fortsetzen", "Continue"}},
};

bool isGiven(Txt row) {
    return std::any_of(std::begin(kGiven), std::end(kGiven), [row](const Given& g) { return g.row == row; });
}

} // namespace

// Callers join fragments with numbers and names and show some rows in boxes: every text we
// translated must keep the Italian row's shape, or the joined texts and the boxes' lines break
// apart. The fixed rows are kept as written instead.
TEST(TextTable, EveryTranslationKeepsTheShapeOfItsItalianRow) {
    for (int index = 0; index < TextRowCount; ++index) {
        const QString italian = tableText(rowAt(index), 0);
        // Stops the whole test, since an empty Italian text leaves nothing to compare with. It
        // stands before the skip below, so the fixed rows have to pass it too.
        ASSERT_FALSE(italian.isEmpty()) << "row " << index;
        if (isGiven(rowAt(index)))
            continue;
        // Starts at 1 because language 0 is the model the others are held against.
        for (int lingua = 1; lingua < TextLanguageCount; ++lingua) {
            const QString text = tableText(rowAt(index), lingua);
            // Adds the row, the language and the text to any failure below, which would otherwise
            // show just two numbers.
            SCOPED_TRACE(QStringLiteral("row %1, language %2: \"%3\"").arg(index).arg(lingua).arg(text).toStdString());
            // Trimmed first, so a translation made only of blanks counts as empty.
            EXPECT_FALSE(text.trimmed().isEmpty());
            EXPECT_EQ(leadingBlanks(text), leadingBlanks(italian));
            EXPECT_EQ(trailingBlanks(text), trailingBlanks(italian));
            // The search is case-sensitive, so <br> and <BR> are counted apart and a translation
            // has to use the same spelling as the Italian row.
            EXPECT_EQ(text.count(QStringLiteral("<br>")), italian.count(QStringLiteral("<br>")));
            EXPECT_EQ(text.count(QStringLiteral("<BR>")), italian.count(QStringLiteral("<BR>")));
            EXPECT_EQ(text.count(QStringLiteral("\r\n")), italian.count(QStringLiteral("\r\n")));
            // This count includes the "\n" inside each "\r\n". Together the two checks catch a
            // bare "\n" used in place of a full break: the total would stay the same, but the
            // count above would drop.
            EXPECT_EQ(text.count(QLatin1Char('\n')), italian.count(QLatin1Char('\n')));
            EXPECT_EQ(placeholders(text), placeholders(italian));
            // Quotes mark button names inside a text. NuovaRisultatiUscita has three such names,
            // so each translation needs six quotes.
            EXPECT_EQ(text.count(QLatin1Char('"')), italian.count(QLatin1Char('"')));
        }
    }
}

TEST(TextTable, FixedRowsAreKeptExactly) {
    for (const Given& g : kGiven) {
        // Starts at 0, so here the Italian text is checked as well.
        for (int lingua = 0; lingua < TextLanguageCount; ++lingua)
            EXPECT_EQ(tableText(g.row, lingua), QString::fromUtf8(g.text[lingua]))
                << "row " << static_cast<int>(g.row) << ", language " << lingua;
    }
}

TEST(TextTable, ItalianRowsThatCarryBlanksBreaksAndPlaceholders) {
    EXPECT_EQ(tableText(Txt::SelezioneArgomenti, 0), "Selezione argomenti");
    EXPECT_EQ(tableText(Txt::VerificaPerSchede, 0), "Verifica per schede");
    EXPECT_EQ(tableText(Txt::StatoRilevazioneUtenti, 0), "  Rilevazione utenti...");
    // Three blanks before and two after. As the shape test takes the Italian row as its model, a
    // blank lost here would otherwise be asked of the translations too.
    EXPECT_EQ(tableText(Txt::SuTotaleApertura, 0), "   (su  ");
    EXPECT_EQ(tableText(Txt::Da, 0), "da  ");
    // One "\r\n" and two %d, which the translations of this row have to repeat in the same order.
    EXPECT_EQ(tableText(Txt::SchedeInLista, 0), "%d schede in lista\r\nsu %d disponibili nello storico.");
    EXPECT_EQ(tableText(Txt::NuovaRisultatiUscita, 0),
              QString::fromUtf8("\"Nuova\" per iniziare un'altra scheda, <br>\"Risultati\" per l'analisi del lavoro "
                                "svolto oppure <br>\"Uscita\" per tornare alla schermata principale."));
    EXPECT_EQ(tableText(Txt::Difficolta, 0), QString::fromUtf8("DIFFICOLTÀ"));
}

TEST(TextTable, RowsWithTheSameTextStaySeparate) {
    // Two rows may hold equal texts but must keep different numbers. Merging them would shift the
    // rows that follow.
    EXPECT_NE(Txt::StoricoSchedeTipoEsame, Txt::StoricoSchedeTipoEsameBis);
    for (int lingua = 0; lingua < TextLanguageCount; ++lingua)
        EXPECT_EQ(tableText(Txt::StoricoSchedeTipoEsame, lingua), tableText(Txt::StoricoSchedeTipoEsameBis, lingua));
    // VerificaPerSchede has to stay the last row, with the value 236. A row added after it, or a
    // change in the count, means updating these two lines as well.
    EXPECT_EQ(static_cast<int>(Txt::VerificaPerSchede) + 1, TextRowCount);
    EXPECT_EQ(TextRowCount, 237);
}

TEST(TextTable, ColumnOutsideTheTableFallsBackToItalian) {
    // Column 3 is the last one that exists. The first number past it and a negative one both give
    // the Italian text instead of reading outside the row.
    EXPECT_EQ(tableText(Txt::LoginUtente, 3), "User login");
    EXPECT_EQ(tableText(Txt::LoginUtente, 4), "Login utente");
    EXPECT_EQ(tableText(Txt::LoginUtente, -1), "Login utente");
}
