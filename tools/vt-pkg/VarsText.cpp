/*
 * Turns the tree of a variables package into lines of text and back. Writing walks the tree from
 * Root() through appendLines and gives items their full path, a folder coming before its contents;
 * reading applies the lines in file order through applyLine. Both directions put names to the same
 * test, writableName, and string values are escaped to stay on one line. Reading stops at the
 * first bad line and leaves the earlier ones in the package.
 */
#include "VarsText.h"

#include "packages/JfPkgVars.h"
#include "platform/RegularFile.h"
#include "platform/SaveFile.h"

#include <QFile>
#include <QRegularExpression>
#include <QTextStream>

#include <algorithm>

namespace {

// A text of variables written by hand; a package holds a few hundred at most.
constexpr qint64 MaxVarsTextBytes = 16 * 1024 * 1024;

// Indexed with ItemType() in appendLines, so the order must follow the vit constants; applyLine
// compares with the same words.
const char* const kTypeWords[] = {"bool", "int", "float", "string", "dir"};

// Backslashes are doubled first: done last, that step would also double those just put in for line
// breaks. A line break becomes \n, while a backslash followed by an n becomes \\n.
QString escaped(const QString& text) {
    QString out = text;
    return out.replace(QLatin1Char('\\'), QLatin1String("\\\\"))
        .replace(QLatin1Char('\n'), QLatin1String("\\n"))
        .replace(QLatin1Char('\r'), QLatin1String("\\r"));
}

// Reads left to right, so \\n gives a backslash and an n, not a line break. A backslash before any
// other character gives that character, and one at the very end stands for itself.
QString unescaped(const QString& text) {
    QString out;
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text[i] != QLatin1Char('\\') || i + 1 == text.size()) {
            out += text[i];
            continue;
        }
        const QChar next = text[++i];
        out += next == QLatin1Char('n') ? QChar(u'\n') : next == QLatin1Char('r') ? QChar(u'\r') : next;
    }
    return out;
}

QString valueText(const TJfPkgVarsItem& item) {
    switch (item.ItemType()) {
    case vitBoolean:
        return QLatin1String(item.VBoolean() ? "True" : "False");
    case vitInteger:
        return QString::number(item.VInteger());
    case vitFloat:
        // Gives the shortest digits that read back as the same double: 0.1 stays 0.1.
        return QString::number(item.VFloat(), 'g', QLocale::FloatingPointShortest);
    default:
        return escaped(item.VString());
    }
}

// A name is written back between separators and in front of " = ", and every folder of a path on
// a "dir" line of its own, which the reading trims: a name holding a separator, " = " or a control
// character, one ending with a blank, or a first name beginning with one would read back as
// another name.
bool writableName(const QString& name, bool first) {
    const bool control =
        std::any_of(name.begin(), name.end(), [](QChar c) { return c.category() == QChar::Other_Control; });
    // The isEmpty test guards back() and front(). A blank in front matters for the first name
    // alone: in "dir a/ b" trimming does not reach the one before b.
    const bool blankEnd = !name.isEmpty() && (name.back().isSpace() || (first && name.front().isSpace()));
    return !control && !blankEnd && !name.contains(QLatin1Char('/')) && !name.contains(QLatin1Char('\\')) &&
           !name.contains(QLatin1String(" = "));
}

// Follows Next() along one level and recurses into NextNiv() for the level below; a null `first`
// adds nothing and ends the recursion.
void appendLines(const TJfPkgVarsItem* first, QStringList& lines) {
    for (const TJfPkgVarsItem* item = first; item; item = item->Next()) {
        if (!writableName(item->Ident(), !item->Parent())) {
            lines << QStringLiteral("# nome non rappresentabile: %1").arg(item->Path());
            // This leaves out everything below the item too, since those paths go through the same
            // name.
            continue;
        }
        if (item->ItemType() == vitDirectory)
            lines << QStringLiteral("dir ") + item->Path();
        else if (item->ItemType() < vitDirectory)
            lines << QLatin1String(kTypeWords[item->ItemType()]) + QLatin1Char(' ') + item->Path() +
                         QStringLiteral(" = ") + valueText(*item);
        else
            lines << QStringLiteral("# tipo %1 non rappresentabile: %2").arg(item->ItemType()).arg(item->Path());
        appendLines(item->NextNiv(), lines);
    }
}

// Every name of the path must read back as itself; empty names are the package's to refuse.
bool writablePath(const QString& path, QString& error) {
    static const QRegularExpression separators(QStringLiteral("[/\\\\]"));
    const QStringList names = path.split(separators);
    for (qsizetype i = 0; i < names.size(); ++i) {
        if (!writableName(names[i], i == 0)) {
            error = QStringLiteral("percorso non valido (un nome contiene \" = \" o caratteri di controllo, "
                                   "oppure finisce con uno spazio)");
            return false;
        }
    }
    return true;
}

// One line into the package; false with the reason in `error`.
bool applyLine(TJfPkgVars& package, const QString& line, QString& error) {
    // Without a blank, left(-1) gives the whole line as the type and `rest` stays empty. The type
    // must start the line: a leading blank makes it empty.
    const qsizetype space = line.indexOf(QLatin1Char(' '));
    const QString type = line.left(space);
    const QString rest = space < 0 ? QString() : line.mid(space + 1);
    if (type == QLatin1String("dir"))
        return writablePath(rest.trimmed(), error) && package.Add(rest.trimmed(), vitDirectory, &error) != nullptr;
    // The first " = " divides: in "string a = b = c" the path is a and the value "b = c".
    const qsizetype equals = rest.indexOf(QLatin1String(" = "));
    if (equals < 0) {
        error = QStringLiteral("manca \" = \"");
        return false;
    }
    const QString path = rest.left(equals).trimmed();
    if (!writablePath(path, error))
        return false;
    // Not trimmed, because blanks at either end belong to a string; the number branches trim for
    // themselves.
    const QString value = rest.mid(equals + 3);
    bool ok = false;
    if (type == QLatin1String("bool")) {
        const bool isTrue = value.compare(QLatin1String("True"), Qt::CaseInsensitive) == 0;
        if (!isTrue && value.compare(QLatin1String("False"), Qt::CaseInsensitive) != 0) {
            error = QStringLiteral("valore non booleano");
            return false;
        }
        return package.WriteBool(path, isTrue, &error);
    }
    if (type == QLatin1String("int")) {
        // Decimal and 32-bit: 2147483648 is refused, not wrapped.
        const qint32 number = value.trimmed().toInt(&ok);
        if (!ok) {
            error = QStringLiteral("numero intero non valido");
            return false;
        }
        return package.WriteInteger(path, number, &error);
    }
    if (type == QLatin1String("float")) {
        // Wants a decimal point whatever the system language: 1,5 is refused.
        const double number = value.trimmed().toDouble(&ok);
        if (!ok) {
            error = QStringLiteral("numero non valido");
            return false;
        }
        return package.WriteFloat(path, number, &error);
    }
    if (type == QLatin1String("string"))
        return package.WriteString(path, unescaped(value), &error);
    error = QStringLiteral("tipo sconosciuto \"%1\"").arg(type);
    return false;
}

} // namespace

QStringList varsTextLines(const TJfPkgVars& package) {
    QStringList lines;
    appendLines(package.Root(), lines);
    return lines;
}

bool readVarsText(TJfPkgVars& package, const QString& fileName, QTextStream& err) {
    QString error;
    const std::optional<QByteArray> text = platform::readRegularFile(fileName, MaxVarsTextBytes, &error);
    if (!text) {
        err << "vt-pkg: " << error << ".\n";
        return false;
    }
    return applyVarsText(package, *text, fileName, err);
}

bool applyVarsText(TJfPkgVars& package, const QByteArray& text, const QString& sourceName, QTextStream& err) {
    const QStringList lines = QString::fromUtf8(text).split(QLatin1Char('\n'));
    for (qsizetype index = 0; index < lines.size(); ++index) {
        QString line = lines[index];
        // Takes off the rest of a Windows line end. Blanks stay, as an empty string is written as
        // "string a = " and needs the last one.
        if (line.endsWith(QLatin1Char('\r')))
            line.chop(1);
        // A # makes a comment at the start of a line; inside a value it is data.
        if (line.trimmed().isEmpty() || line.trimmed().startsWith(QLatin1Char('#')))
            continue;
        QString error;
        if (!applyLine(package, line, error)) {
            err << "vt-pkg: " << sourceName << " riga " << index + 1 << ": " << error << ".\n";
            return false;
        }
    }
    return true;
}

bool writeVarsText(const TJfPkgVars& package, const QString& fileName, QTextStream& err) {
    QString text;
    for (const QString& line : varsTextLines(package))
        text += line + QLatin1Char('\n');
    QString error;
    if (platform::saveFile(fileName, text.toUtf8(), &error))
        return true;
    err << "vt-pkg: impossibile scrivere " << fileName << ": " << error << ".\n";
    return false;
}
