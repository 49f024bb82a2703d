// vt-data: looks inside data-set files and makes them (fixtures, demo masters).
#include "CsvImport.h"
#include "DataDump.h"

#include "dataset/ClientDataSet.h"
#include "dataset/DataPacket.h"
#include "platform/RegularFile.h"
#include "platform/ToolArguments.h"
#include "startup/ToolStart.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QTextStream>

namespace {

// CSV written by hand or exported: far below the largest data set.
constexpr qint64 kMaxCsvBytes = 64 * 1024 * 1024;

const char* const kUsage =
    "Uso:\n"
    "  vt-data dump FILE           campi e record, NULL per i valori vuoti\n"
    "  vt-data stats FILE          formato, numero di record, valori per campo\n"
    "  vt-data convert FILE NUOVO  riscrive in XML se NUOVO finisce con .xml, altrimenti in binario\n"
    "  vt-data create CSV FILE     crea un archivio da un CSV con intestazione nome:tipo[:lunghezza]\n"
    "Tipi: autoinc integer smallint byte boolean float datetime string memo\n";

// Returns the exit code for failed work, so that callers can report and leave in one statement.
int fail(const QString& message) {
    QTextStream(stderr) << "vt-data: " << message << '\n';
    return 1;
}

bool load(ClientDataSet& ds, const QString& path) {
    if (ds.LoadFromFile(path))
        return true;
    fail(ds.ErrorString());
    return false;
}

// Decides from the first four bytes, not from the file's extension. A file that cannot be opened
// is reported as XML too, so run calls this after the load has succeeded.
QString formOf(const QString& path) {
    QFile file;
    return platform::openRegularFile(file, path) && datapacket::looksLikeBinary(file.read(4))
               ? QStringLiteral("binario")
               : QStringLiteral("XML");
}

// Returns the process exit code: 0 for success, 1 when the work failed, 2 when the command line
// was not understood.
int run(const QStringList& args) {
    // A file of a school's data tree is read or written as the program would find the tree: a
    // restore or a change of the list cut short is finished or undone first.
    QTextStream err(stderr);
    // Skips the command word and covers source and destination alike, before any of them is
    // opened.
    for (const QString& file : args.mid(1))
        startToolOnTreeOf(QStringLiteral("vt-data"), file, err);
    // Puts these messages out before the report starts on the other stream.
    err.flush();
    QTextStream out(stdout);
    // The option counts wherever it stands, so "dump --help" prints the usage instead of looking
    // for a file of that name.
    if (args.contains(QLatin1String("--help")) || args.contains(QLatin1String("-h"))) {
        out << kUsage;
        return 0;
    }
    // value(0) gives an empty string when there are no arguments, which matches no command and
    // ends at the usage text.
    const QString command = args.value(0);
    ClientDataSet ds;
    if (command == QLatin1String("dump") && args.size() == 2) {
        if (!load(ds, args[1]))
            return 1;
        out << "File: " << args[1] << " (" << formOf(args[1]) << ")\n";
        dumpDataSet(ds, out);
        return 0;
    }
    if (command == QLatin1String("stats") && args.size() == 2) {
        if (!load(ds, args[1]))
            return 1;
        out << "File: " << args[1] << '\n'
            << "Formato: " << formOf(args[1]) << '\n'
            << "Dimensione: " << QFileInfo(args[1]).size() << " byte\n";
        printStats(ds, out);
        return 0;
    }
    if (command == QLatin1String("convert") && args.size() == 3) {
        if (!load(ds, args[1]))
            return 1;
        // The loaded set is written again under the new name; the usage text states how its ending
        // selects the format.
        return ds.SaveToFile(args[2]) ? 0 : fail(ds.ErrorString());
    }
    if (command == QLatin1String("create") && args.size() == 3) {
        QString error;
        // The size limit is passed to the reader, so the text conversion and the parser work on at
        // most that much data.
        const std::optional<QByteArray> csv = platform::readRegularFile(args[1], kMaxCsvBytes, &error);
        if (!csv)
            return fail(error + QLatin1Char('.'));
        // The file name goes before the parser's message, as in "dati.csv, riga 3: ...". Nothing
        // is saved after a failed import, so a partly filled set never reaches the destination
        // file.
        if (!createFromCsv(QString::fromUtf8(*csv), ds, &error))
            return fail(args[1] + QStringLiteral(", ") + error);
        return ds.SaveToFile(args[2]) ? 0 : fail(ds.ErrorString());
    }
    QTextStream(stderr) << kUsage;
    return 2;
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    QString error;
    const std::optional<QStringList> args = platform::toolArguments(argc, argv, &error);
    // Unusable arguments end with 2, the same code as an unknown command.
    if (!args) {
        QTextStream(stderr) << "vt-data: " << error << ".\n";
        return 2;
    }
    return run(*args);
}
