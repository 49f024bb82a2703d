/*
 * Carries out one vt-pkg command and turns its result into an exit code. runPkgTool sorts the
 * arguments into options and positional words, then hands over to list, extract or build. The
 * first two go through loadPackage, which reads the header to choose a package class and then
 * loads the file with it; the Kind it hands back is what makes the later downcasts valid. build
 * takes the kind from the output's extension instead, fills a new package and saves it once the
 * filling has succeeded.
 */
#include "PkgTool.h"

#include "ImageFolder.h"
#include "VarsText.h"

#include "packages/JfPkgError.h"
#include "packages/JfPkgImages.h"
#include "packages/JfPkgStrings.h"
#include "packages/JfPkgVars.h"
#include "packages/PkgCodec.h"
#include "platform/RegularFile.h"

#include <QFile>
#include <QFileInfo>
#include <QTextStream>

#include <memory>

namespace {

// Decides the class made in makePackage and the casts in list and extract, so a new value needs a
// branch in each of them.
enum class Kind { Images, Strings, Vars };

const char* const kUsage =
    "Uso:\n"
    "  vt-pkg list FILE                    firma, versione, descrizione ed elementi del pacchetto\n"
    "  vt-pkg extract FILE DESTINAZIONE    immagini: nella cartella DESTINAZIONE come <Id>.<estensione>;\n"
    "                                      variabili: nel file di testo DESTINAZIONE\n"
    "  vt-pkg build FILE.pim CARTELLA [--description TESTO]\n"
    "                                      pacchetto di immagini dai file della cartella, con Id il\n"
    "                                      numero alla fine del nome (12.jpg, Pag12.jpg)\n"
    "  vt-pkg build FILE.pva TESTO.txt [--description TESTO]\n"
    "                                      pacchetto di variabili da un file di testo, una riga per\n"
    "                                      elemento: \"TIPO PERCORSO = VALORE\" (bool, int, float, string)\n"
    "                                      oppure \"dir PERCORSO\"\n";

// What the file says of itself, for printing and for kindOf; the signature stays empty and the
// version 0 when the header cannot be read.
struct Header {
    QByteArray signature;
    quint16 version = 0;
};

// False means that the file could not be opened. A header that fails to parse still answers true
// and leaves `header` as it was, since the assignment comes after the read.
bool readHeader(const QString& path, Header& header, QString* error) {
    QFile file;
    if (!platform::openRegularFile(file, path, error))
        return false;
    jfpkg::PkgReader reader(file);
    QString damaged; // a damaged header leaves the kind to the extension
    jfpkg::guard(&damaged, [&] {
        const jfpkg::PkgHeader read = reader.readHeader();
        header = {read.signature, read.version};
    });
    return true;
}

// By the signature, else by the extension, so that a bad file is judged by the kind it claims.
Kind kindOf(const QString& path, const Header& header) {
    const jfpkg::PkgHeader stored{header.signature, header.version};
    if (stored.matches(jfpkg::signatureOf("JfPkgStrings")))
        return Kind::Strings;
    if (stored.matches(jfpkg::signatureOf("JfPkgVars")))
        return Kind::Vars;
    if (stored.matches(jfpkg::signatureOf("JfPkgImages")))
        return Kind::Images;
    // Lower-casing lets DATI.PVA count as variables; an unknown or absent extension ends as
    // images.
    const QString suffix = QFileInfo(path).suffix().toLower();
    if (suffix == QLatin1String("pst"))
        return Kind::Strings;
    if (suffix == QLatin1String("pva") || suffix == QLatin1String("rkc"))
        return Kind::Vars;
    return Kind::Images;
}

std::unique_ptr<TJfPkgInfo> makePackage(Kind kind) {
    switch (kind) {
    case Kind::Strings:
        return std::make_unique<TJfPkgStrings>();
    case Kind::Vars:
        return std::make_unique<TJfPkgVars>();
    default:
        return std::make_unique<TJfPkgImages>();
    }
}

// Makes a signature fit for a terminal: bytes outside 0x20-0x7E become two-digit hex, so 0x0A
// prints as \x0a. The quint8 cast keeps bytes from 0x80 up positive where char is signed.
QString printable(const QByteArray& bytes) {
    QString out;
    for (char c : bytes)
        out += (c >= 0x20 && c < 0x7F) ? QString(QLatin1Char(c))
                                       : QStringLiteral("\\x%1").arg(quint8(c), 2, 16, QLatin1Char('0'));
    return out;
}

void listItems(const TJfPkgImages& images, QTextStream& out) {
    out << "Elementi: " << images.Images()->Count() << "\nId\tTipo\tByte\tDimensioni\n";
    for (int i = 0; i < images.Images()->Count(); ++i) {
        const TJfPkgImagesImage* item = images.Images()->GetItems(i);
        const QString kind = item->GraphicName().isEmpty() ? QStringLiteral("-") : item->GraphicName();
        out << item->Id() << '\t' << kind << '\t' << item->Size() << '\t' << item->Width() << 'x' << item->Height()
            << '\n';
    }
}

template <class List> void listEntries(const List& list, const char* kind, QTextStream& out) {
    for (int i = 0; i < list.Count(); ++i)
        out << list.GetItems(i)->Id() << '\t' << kind << '\t' << list.GetItems(i)->Text() << '\n';
}

void listItems(const TJfPkgStrings& strings, QTextStream& out) {
    out << "Elementi: " << strings.Labels()->Count() + strings.Messages()->Count() + strings.Texts()->Count()
        << "\nId\tTipo\tTesto\n";
    listEntries(*strings.Labels(), "etichetta", out);
    listEntries(*strings.Messages(), "messaggio", out);
    listEntries(*strings.Texts(), "testo", out);
}

void listItems(const TJfPkgVars& vars, QTextStream& out) {
    out << "Elementi: " << vars.Count() << '\n';
    // These are the same lines that extract writes to its text file.
    for (const QString& line : varsTextLines(vars))
        out << line << '\n';
}

// `kind` and `header` are results. The callers declare `kind` without a value, so it may be read
// only after a non-null answer: a file that cannot be opened returns before it is set.
std::unique_ptr<TJfPkgInfo> loadPackage(const QString& path, Kind& kind, Header& header, QTextStream& err) {
    QString error;
    if (!readHeader(path, header, &error)) {
        err << "vt-pkg: impossibile leggere il pacchetto: " << error << ".\n";
        return nullptr;
    }
    kind = kindOf(path, header);
    auto package = makePackage(kind);
    if (!package->LoadFromFile(path, &error)) {
        err << "vt-pkg: " << QFileInfo(path).fileName() << ": " << error << '\n';
        return nullptr;
    }
    return package;
}

int list(const QString& path, QTextStream& out, QTextStream& err) {
    Kind kind;
    Header header;
    const auto package = loadPackage(path, kind, header, err);
    if (!package)
        return 1;
    out << "Firma: " << printable(header.signature) << "\nVersione: " << header.version
        << "\nDescrizione: " << package->Description() << '\n';
    if (kind == Kind::Images)
        listItems(static_cast<const TJfPkgImages&>(*package), out);
    else if (kind == Kind::Strings)
        listItems(static_cast<const TJfPkgStrings&>(*package), out);
    else
        listItems(static_cast<const TJfPkgVars&>(*package), out);
    return 0;
}

int extract(const QString& path, const QString& destination, QTextStream& err) {
    Kind kind;
    Header header;
    const auto package = loadPackage(path, kind, header, err);
    if (!package)
        return 1;
    if (kind == Kind::Images)
        return extractImagesToFolder(static_cast<TJfPkgImages&>(*package), destination, err) ? 0 : 1;
    if (kind == Kind::Vars)
        return writeVarsText(static_cast<const TJfPkgVars&>(*package), destination, err) ? 0 : 1;
    // A strings package can be loaded and listed but has no extracted form, so this counts as a
    // failure (1), not as wrong use (2).
    err << "vt-pkg: si estraggono solo pacchetti di immagini o di variabili.\n";
    return 1;
}

int build(const QString& output, const QString& source, const QString& description, QTextStream& out,
          QTextStream& err) {
    const QString suffix = QFileInfo(output).suffix().toLower();
    std::unique_ptr<TJfPkgInfo> package;
    bool filled = false;
    // The fillers need the concrete class, so each branch fills its package before moving it into
    // the base pointer; after the move `images` or `vars` is null.
    if (suffix == QLatin1String("pim")) {
        auto images = std::make_unique<TJfPkgImages>();
        filled = addImagesFromFolder(*images, source, err);
        package = std::move(images);
    } else if (suffix == QLatin1String("pva")) {
        auto vars = std::make_unique<TJfPkgVars>();
        filled = readVarsText(*vars, source, err);
        package = std::move(vars);
    } else {
        err << "vt-pkg: " << output << ": si costruiscono solo file .pim o .pva.\n";
        return 2;
    }
    // Leaving here keeps a half-filled package from being saved; the filler has already written
    // the reason.
    if (!filled)
        return 1;
    package->SetDescription(description);
    QString error;
    if (!package->SaveToFile(output, &error)) {
        err << error << '\n';
        return 1;
    }
    out << "Scritto " << output << ".\n";
    return 0;
}

} // namespace

int runPkgTool(const QStringList& arguments, QTextStream& out, QTextStream& err) {
    // Looked for in the whole list before parsing, so help wins over a wrong command or option.
    if (arguments.contains(QLatin1String("--help")) || arguments.contains(QLatin1String("-h"))) {
        out << kUsage;
        return 0;
    }
    QStringList positional;
    QString description;
    for (qsizetype i = 0; i < arguments.size(); ++i) {
        const QString& argument = arguments[i];
        if (argument.startsWith(QLatin1String("--description="))) {
            // 14 is the length of "--description=": "--description=Segnali" gives "Segnali", and
            // nothing after the sign gives an empty text.
            description = argument.mid(14);
        } else if (argument == QLatin1String("--description") && i + 1 < arguments.size()) {
            // The next argument is taken whatever it looks like, even with leading dashes. With
            // none left, the condition above fails and the word ends as an unknown option.
            description = arguments[++i];
        } else if (argument.startsWith(QLatin1String("--"))) {
            err << "vt-pkg: opzione sconosciuta " << argument << ".\n" << kUsage;
            return 2;
        } else {
            positional << argument;
        }
    }
    // value(0) gives an empty string for an empty list, where [0] would be out of range; it
    // matches no command and ends at the usage text.
    const QString command = positional.value(0);
    if (command == QLatin1String("list") && positional.size() == 2)
        return list(positional[1], out, err);
    if (command == QLatin1String("extract") && positional.size() == 3)
        return extract(positional[1], positional[2], err);
    if (command == QLatin1String("build") && positional.size() == 3)
        return build(positional[1], positional[2], description, out, err);
    err << kUsage;
    return 2;
}
