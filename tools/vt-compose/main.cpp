// vt-compose: composes one exam sheet from a data tree, so that a person can check a chapter scheme.
#include "ComposeSheet.h"

#include "core/Globals.h"
#include "core/Log.h"
#include "core/MessageTranscript.h"

#include <QGuiApplication>
#include <QHash>
#include <QTextStream>

namespace {

const char Usage[] = "Uso: vt-compose --root ALBERO --mode CODICE --seed N [--student CODICE]\n"
                     "Compone una scheda d'esame della modalità CODICE (la categoria dell'elenco allievi: B, AM, "
                     "CG, KB, ...)\n"
                     "dal master dell'ALBERO dei dati, sull'archivio dell'allievo indicato o su un archivio senza "
                     "risposte,\n"
                     "e scrive una riga per domanda (posizione, capitolo, IdMaster, Blocco, testo) seguita dal "
                     "resoconto.\n";

// "--name value" or "--name=value"; false for anything else.
bool parseOptions(const QStringList& args, QHash<QString, QString>& options) {
    // Only the first equals sign divides, so "--root=/a=b" gives root the value "/a=b". A name
    // given twice keeps its last value. In the spaced form the next argument is taken whatever it
    // looks like: "--seed --mode" makes "--mode" the seed, which requestFrom then refuses as a
    // number.
    for (int i = 0; i < args.size(); ++i) {
        if (!args[i].startsWith(QLatin1String("--")))
            return false;
        QString name = args[i].mid(2);
        const qsizetype equals = name.indexOf(QLatin1Char('='));
        if (equals >= 0) {
            options.insert(name.left(equals), name.mid(equals + 1));
        } else if (i + 1 < args.size()) {
            options.insert(name, args[++i]);
        } else {
            return false;
        }
    }
    return true;
}

// The students list's category codes; ModalitaDaCodice answers mqAuto for anything it does not know.
std::optional<TModalitaQuiz> modeOf(const QString& code) {
    // mqAuto is therefore ambiguous: it stands both for a real category and for an unknown code.
    // It is accepted only when the code, trimmed and in capitals, is B or AB; "XYZ" with mqAuto
    // gives no mode.
    const TModalitaQuiz mode = ModalitaDaCodice(code);
    const QString upper = code.trimmed().toUpper();
    if (mode == mqAuto && upper != QLatin1String("B") && upper != QLatin1String("AB"))
        return std::nullopt;
    return mode;
}

// Stops at the first fault and writes its reason to err; unknown options are looked for before
// missing ones, so a misspelt name is reported as such.
std::optional<ComposeRequest> requestFrom(const QHash<QString, QString>& options, QTextStream& err) {
    const QStringList known = {"root", "mode", "seed", "student"};
    for (auto it = options.cbegin(); it != options.cend(); ++it) {
        if (!known.contains(it.key())) {
            err << "vt-compose: opzione --" << it.key() << " sconosciuta.\n";
            return std::nullopt;
        }
    }
    for (const char* required : {"root", "mode", "seed"}) {
        // An empty value counts as missing, so "--seed=" is refused here.
        if (options.value(QLatin1String(required)).isEmpty()) {
            err << "vt-compose: manca --" << required << ".\n";
            return std::nullopt;
        }
    }
    ComposeRequest request;
    request.root = options.value("root");
    // A failed toUInt returns 0, which is also a valid seed, so only the flag tells them apart.
    // "-1" and "4294967296" both fail.
    bool seedOk = false;
    request.seed = options.value("seed").toUInt(&seedOk);
    if (!seedOk) {
        err << "vt-compose: --seed \"" << options.value("seed") << "\" non è un numero intero da 0 a 4294967295.\n";
        return std::nullopt;
    }
    const std::optional<TModalitaQuiz> mode = modeOf(options.value("mode"));
    if (!mode) {
        err << "vt-compose: modalità " << options.value("mode") << " sconosciuta.\n";
        return std::nullopt;
    }
    request.mode = *mode;
    // Left out, the student stays unset and a fresh archive is used. Given but empty, it is an
    // error: toInt fails on an empty string.
    if (options.contains("student")) {
        bool codeOk = false;
        const int code = options.value("student").toInt(&codeOk);
        if (!codeOk || code <= 0) {
            err << "vt-compose: codice allievo " << options.value("student") << " non valido.\n";
            return std::nullopt;
        }
        request.student = code;
    }
    return request;
}

} // namespace

int main(int argc, char** argv) {
    // The engine reports through the program's message boxes: nobody is there to answer them, so
    // they are taken down as text instead of shown.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // The platform is chosen while this object is built, so the variable has to be set before it;
    // a value already in the environment is kept.
    QGuiApplication app(argc, argv);
    InitGlobals();
    // Set after InitGlobals, so that these zeros are the values that stand during the composition.
    ModoLogging = 0;
    ModoBeep = 0;
    // Made before any engine work and kept to the end of main, so the messages can be read once
    // the sheet is done.
    MessageTranscript messages;

    QTextStream out(stdout);
    QTextStream err(stderr);
    const QStringList arguments = app.arguments().mid(1);
    if (arguments.contains(QLatin1String("--help")) || arguments.contains(QLatin1String("-h"))) {
        out << Usage;
        return 0;
    }
    QHash<QString, QString> options;
    std::optional<ComposeRequest> request;
    if (parseOptions(arguments, options))
        request = requestFrom(options, err);
    // A line that parseOptions cannot read arrives here with no reason written, only the usage; a
    // fault found by requestFrom has its reason above it.
    if (!request) {
        err << Usage;
        return 2;
    }
    const int status = composeSheet(*request, out, err);
    // The messages are written whatever the status, each with its line breaks turned into spaces
    // so that it stays on one prefixed line.
    for (const QString& message : messages.texts())
        err << "vt-compose: " << QString(message).replace(QLatin1Char('\n'), QLatin1Char(' ')) << '\n';
    return status;
}
