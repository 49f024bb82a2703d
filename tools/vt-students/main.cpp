// vt-students: makes and looks at a school's students list without the register window.
#include "Comandi.h"

#include "core/Log.h"
#include "core/MessageTranscript.h"
#include "platform/ToolArguments.h"

#include <QGuiApplication>
#include <QTextStream>

namespace {

// The option list comes from `opzioniDettaglio()`, the same table `separa` checks names against,
// so an entry added there is both accepted and documented.
QString uso() {
    QString testo =
        QStringLiteral("Uso:\n"
                       "  vt-students list FILE                 una riga per record: codice, stato, cognome, "
                       "nome, categoria\n"
                       "  vt-students add ALBERO [OPZIONI]      nuovo allievo nell'albero dei dati; scrive il "
                       "codice assegnato\n"
                       "  vt-students edit ALBERO CODICE [OPZIONI]\n"
                       "  vt-students delete ALBERO CODICE\n"
                       "ALBERO è la cartella dei dati: l'elenco sta in ALBERO/Allievi/Allievi.rec, gli "
                       "archivi in ALBERO/Schede/.\n"
                       "Opzioni (--nome valore oppure --nome=valore):\n");
    // Names are padded to 13 columns to align the meanings; `leftJustified` does not cut a longer
    // name, which would only push its own meaning to the right.
    for (const auto& [nome, significato] : opzioniDettaglio())
        testo += QStringLiteral("  --%1  %2\n").arg(nome.leftJustified(13), significato);
    return testo;
}

// Splits the arguments after the command into positional ones and detail options.
bool separa(const QStringList& args, QStringList& posizionali, ValoriDettaglio& valori, QTextStream& err) {
    QStringList noti;
    for (const auto& opzione : opzioniDettaglio())
        noti << opzione.first;
    for (int i = 0; i < args.size(); ++i) {
        // Only a double dash marks an option: an argument such as "-x" counts as positional.
        if (!args[i].startsWith(QLatin1String("--"))) {
            posizionali << args[i];
            continue;
        }
        QString nome = args[i].mid(2);
        QString valore;
        // The first "=" splits name from value, so --note=a=b gives "note" the value "a=b", and
        // --note= gives it an empty one.
        const qsizetype uguale = nome.indexOf(QLatin1Char('='));
        if (uguale >= 0) {
            valore = nome.mid(uguale + 1);
            nome.truncate(uguale);
        } else if (i + 1 < args.size()) {
            // The next argument is taken whatever it looks like: in "--nome --cognome Rossi" the
            // name becomes "--cognome" and "Rossi" is left as a positional.
            valore = args[++i];
        } else {
            err << "vt-students: manca il valore di --" << nome << ".\n";
            return false;
        }
        if (!noti.contains(nome)) {
            err << "vt-students: opzione --" << nome << " sconosciuta.\n";
            return false;
        }
        // `insert` replaces, so an option given twice keeps its last value.
        valori.insert(nome, valore);
    }
    return true;
}

// Options are split before the command is looked at, so a bad option is reported even when the
// command is unknown too.
int esegui(const QStringList& args, QTextStream& out, QTextStream& err) {
    if (args.contains(QLatin1String("--help")) || args.contains(QLatin1String("-h"))) {
        out << uso();
        return 0;
    }
    // With no arguments this is an empty string, which matches no command and ends in the usage
    // text with code 2.
    const QString comando = args.value(0);
    QStringList posizionali;
    ValoriDettaglio valori;
    if (!separa(args.mid(1), posizionali, valori, err))
        return 2;
    // `list` and `delete` take no detail options: giving one leads to the usage text instead of
    // being silently ignored.
    if (comando == QLatin1String("list") && posizionali.size() == 1 && valori.isEmpty())
        return elencaAllievi(posizionali[0], out, err);
    if (comando == QLatin1String("add") && posizionali.size() == 1)
        return aggiungiAllievo(posizionali[0], valori, out, err);
    if (comando == QLatin1String("edit") && posizionali.size() == 2)
        return modificaAllievo(posizionali[0], posizionali[1], valori, out, err);
    if (comando == QLatin1String("delete") && posizionali.size() == 2 && valori.isEmpty())
        return eliminaAllievo(posizionali[0], posizionali[1], out, err);
    err << uso();
    return 2;
}

} // namespace

int main(int argc, char** argv) {
    // The operations report through the program's message boxes: here nobody is there to answer
    // them, so they are taken down as text instead of shown.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // Qt picks its platform plugin while this object is constructed, so the variable must be set
    // before it; a value the caller already set is kept.
    QGuiApplication app(argc, argv);
    ModoLogging = 0;
    ModoBeep = 0;
    MessageTranscript messaggi;

    QTextStream out(stdout);
    QTextStream err(stderr);
    QString error;
    const std::optional<QStringList> args = platform::toolArguments(argc, argv, &error);
    if (!args) {
        err << "vt-students: " << error << ".\n";
        return 2;
    }
    const int esito = esegui(*args, out, err);
    // Messages gathered during the command are printed after it, each flattened to one line; they
    // do not alter the exit code.
    for (const QString& messaggio : messaggi.texts())
        err << "vt-students: " << QString(messaggio).replace(QLatin1Char('\n'), QLatin1Char(' ')) << '\n';
    return esito;
}
