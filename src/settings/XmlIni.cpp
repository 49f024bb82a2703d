/*
 * Keeps settings as attributes in an XML tree that is loaded whole, changed in memory and written
 * back whole. Construction either parses the existing file or starts an empty document. The typed
 * reads and writes all pass through ReadString and WriteString, and WriteString sets FModified
 * when a value really changes. Save does nothing without that flag, and the destructor calls it,
 * so an object's lifetime is one pass over the file. Deleting a key or section saves at once.
 */
#include "settings/XmlIni.h"

#include "core/Log.h"
#include "platform/AppDirs.h"
#include "platform/RegularFile.h"
#include "platform/SaveFile.h"

#include <QFile>
#include <QFileInfo>

namespace {

// Used for new documents. A loaded file is read through its root element whatever that is called.
const char* const RootName = "RK_XmlIni";

// XML 1.0 cannot hold most control characters, not even as references, and the library stops a
// value at the first NUL; dropping them keeps every saved file readable by any XML reader.
QString xmlSafe(const QString& value) {
    QString out;
    out.reserve(value.size());
    for (const QChar c : value) {
        const char16_t u = c.unicode();
        // Below 0x20 just tab, line feed and carriage return pass. Surrogates pass one by one, so
        // characters outside the basic plane stay whole.
        const bool allowed = u >= 0x20 ? (u != 0xFFFE && u != 0xFFFF) : (u == 0x09 || u == 0x0A || u == 0x0D);
        if (allowed)
            out += c;
    }
    return out;
}

// The library hands over its output in pieces, so each call appends.
struct ByteWriter : pugi::xml_writer {
    QByteArray bytes;
    void write(const void* data, size_t size) override {
        bytes.append(static_cast<const char*>(data), static_cast<qsizetype>(size));
    }
};

} // namespace

// The dot is looked for in the name alone, so one in a folder does not count: "a.b/prog" with
// ".xml" gives "a.b/prog.xml". A leading dot is no extension either: ".conf" becomes ".conf.xml".
QString ChangeFileExt(const QString& fileName, const QString& ext) {
    const QString name = QFileInfo(fileName).fileName();
    const qsizetype dot = name.lastIndexOf(QLatin1Char('.'));
    const QString base = dot > 0 ? name.left(dot) : name;
    return fileName.left(fileName.size() - name.size()) + base + ext;
}

TXmlIniError::TXmlIniError(const QString& message) : std::runtime_error(message.toStdString()) {}

QString TXmlIniError::message() const {
    return QString::fromStdString(what());
}

TXmlIni::TXmlIni(const QString& FileName, const QString& FileXSL) : FFileName(FileName) {
    QFile file(FileName);
    // FModified stays false for a new document, so opening a missing file and writing nothing
    // creates no file.
    if (!file.exists()) {
        pugi::xml_node decl = FXMLDoc.append_child(pugi::node_declaration);
        decl.append_attribute("version") = "1.0";
        decl.append_attribute("encoding") = "UTF-8";
        if (!FileXSL.isEmpty()) {
            pugi::xml_node pi = FXMLDoc.append_child(pugi::node_pi);
            pi.set_name("xml-stylesheet");
            // The reference holds the bare file name, so a browser looks for the style sheet
            // beside the XML file.
            const QString data = QStringLiteral("type=\"text/xsl\" href=\"%1\"").arg(QFileInfo(FileXSL).fileName());
            pi.set_value(data.toUtf8().constData());
        }
        FXMLDoc.append_child(RootName);
        return;
    }
    // When this throws, the object was never complete and its destructor does not run, so a
    // damaged file is not saved over.
    load(ReadContents(FileName));
}

TXmlIni::TXmlIni(const QString& FileName, const QByteArray& Contents, ParseTag) : FFileName(FileName) {
    load(Contents);
}

// The type cannot be copied or moved. Returning the new object directly builds it in the caller's
// place; a named local would not compile.
TXmlIni TXmlIni::Parse(const QString& FileName, const QByteArray& Contents) {
    return TXmlIni(FileName, Contents, ParseTag{});
}

QByteArray TXmlIni::ReadContents(const QString& FileName) {
    if (QFileInfo(FileName).size() > MaxFileSize)
        throw TXmlIniError(
            QStringLiteral("Il file \"%1\" è troppo grande per essere un file XML di configurazione.").arg(FileName));
    QString error;
    const std::optional<QByteArray> bytes = platform::readRegularFile(FileName, MaxFileSize, &error);
    if (!bytes)
        throw TXmlIniError(QStringLiteral("Impossibile leggere il file XML di configurazione: ") + error);
    return *bytes;
}

void TXmlIni::load(const QByteArray& data) {
    // parse_full keeps the declaration, comments and processing instructions, which the default
    // mode drops and the next save would lose. Data without a root element is an error, so
    // section() has a root to start from.
    const pugi::xml_parse_result result =
        FXMLDoc.load_buffer(data.constData(), static_cast<size_t>(data.size()), pugi::parse_full);
    if (!result)
        throw TXmlIniError(QStringLiteral("Il file \"%1\" non è un XML valido: %2 (posizione %3).")
                               .arg(FFileName, QString::fromUtf8(result.description()))
                               .arg(result.offset));
    m_encoding = result.encoding;
}

TXmlIni::TXmlIni() : TXmlIni(ChangeFileExt(platform::programInFolder(), QStringLiteral("_ini.xml"))) {}

// An exception leaving a destructor would end the program, hence the log. A caller that must know
// about a failed save has to call Save() itself first.
TXmlIni::~TXmlIni() {
    try {
        Save();
    } catch (const TXmlIniError& e) {
        WriteLog({}, 2, QStringLiteral("TXmlIni.Destroy() > ") + e.message());
    }
}

// A missing section gives a null node. The library answers lookups on it with null again, so
// ReadString needs no test of its own.
pugi::xml_node TXmlIni::section(const QString& Section) const {
    return FXMLDoc.document_element().child(Section.toUtf8().constData());
}

QString TXmlIni::ReadString(const QString& Section, const QString& Key, const QString& Default) const {
    const pugi::xml_attribute attr = section(Section).attribute(Key.toUtf8().constData());
    return attr ? QString::fromUtf8(attr.value()) : Default;
}

// A missing key gives the default by way of its text. A key that is present but empty or not a
// number throws instead.
int TXmlIni::ReadInteger(const QString& Section, const QString& Key, int Default) const {
    const QString text = ReadString(Section, Key, QString::number(Default));
    bool ok = false;
    const int value = text.toInt(&ok);
    if (!ok)
        throw TXmlIniError(QStringLiteral("'%1' non è un valore intero valido").arg(text));
    return value;
}

bool TXmlIni::ReadBoolean(const QString& Section, const QString& Key, bool Default) const {
    return ReadInteger(Section, Key, Default ? 1 : 0) != 0;
}

void TXmlIni::WriteString(const QString& Section, const QString& Key, const QString& Value) {
    // Cleaning comes before the comparison; otherwise a value with a dropped character would
    // differ from the stored one on each pass and rewrite the file. An empty value for a missing
    // key counts as unchanged, so no attribute is created.
    const QString value = xmlSafe(Value);
    if (ReadString(Section, Key, {}) == value)
        return;
    pugi::xml_node node = section(Section);
    if (!node)
        node = FXMLDoc.document_element().append_child(Section.toUtf8().constData());
    const QByteArray key = Key.toUtf8();
    pugi::xml_attribute attr = node.attribute(key.constData());
    if (!attr)
        attr = node.append_attribute(key.constData());
    attr.set_value(value.toUtf8().constData());
    FModified = true;
}

void TXmlIni::WriteInteger(const QString& Section, const QString& Key, int Value) {
    WriteString(Section, Key, QString::number(Value));
}

void TXmlIni::WriteBoolean(const QString& Section, const QString& Key, bool Value) {
    WriteInteger(Section, Key, Value ? 1 : 0);
}

void TXmlIni::Save() {
    if (!FModified)
        return;
    // The copy is taken from the disk before the new text replaces it: "prog.xml" is kept as
    // "prog.xmb". Its outcome is not checked, so a failed copy does not stop the save.
    if (FBackup) {
        const QString copy = ChangeFileExt(FFileName, QStringLiteral(".xmb"));
        // A missing original simply has nothing to keep.
        if (const std::optional<QByteArray> original = platform::readRegularFile(FFileName, MaxFileSize))
            platform::saveFile(copy, *original);
    }
    QString error;
    if (!platform::saveFile(FFileName, Contents(), &error))
        throw TXmlIniError(QStringLiteral("Impossibile scrivere il file \"%1\": %2").arg(FFileName, error));
    // Reached after a successful write only. After a failure the flag stays set and the destructor
    // tries again.
    FModified = false;
}

QByteArray TXmlIni::Contents() const {
    ByteWriter writer;
    // format_no_declaration stops the library from adding a declaration of its own; one that is in
    // the document is still written.
    FXMLDoc.save(writer, "  ", pugi::format_indent | pugi::format_no_declaration, m_encoding);
    return writer.bytes;
}

void TXmlIni::Save(const QString& FileName) {
    FFileName = FileName;
    Save();
}

// False covers a missing key, where nothing is saved, as well as a failed save, where the key is
// already gone from memory.
bool TXmlIni::DeleteKey(const QString& Section, const QString& Key) {
    pugi::xml_node node = section(Section);
    if (!node || !node.remove_attribute(Key.toUtf8().constData()))
        return false;
    return saveAfterDelete();
}

bool TXmlIni::DeleteSection(const QString& Section) {
    pugi::xml_node node = section(Section);
    if (!node || !FXMLDoc.document_element().remove_child(node))
        return false;
    return saveAfterDelete();
}

bool TXmlIni::saveAfterDelete() {
    FModified = true;
    try {
        Save();
    } catch (const TXmlIniError&) {
        return false;
    }
    return true;
}
