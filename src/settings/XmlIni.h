#pragma once

#include <QString>

#include <pugixml.hpp>

#include <stdexcept>

// The file name with its extension (from the last dot of the name) replaced by ext, or ext added.
QString ChangeFileExt(const QString& fileName, const QString& ext);

// A failure of the settings store: a file that cannot be parsed or written, a stored text that is
// not a number. The message is Italian and ready for a log line.
class TXmlIniError : public std::runtime_error {
public:
    explicit TXmlIniError(const QString& message);
    QString message() const;
};

// An INI-style store of strings kept in an XML file: sections are the root's child elements, keys
// their attributes. One instance serves one pass: open, read or write, destroy (which saves).
// Writes that do not change a value leave the document untouched, so a pass that rewrites every
// key with its current value never touches the file on disk.
class TXmlIni {
public:
    // Loads FileName when it exists (throws TXmlIniError when it cannot be parsed); otherwise starts
    // a new document with the declaration, the optional style-sheet instruction and the root.
    explicit TXmlIni(const QString& FileName, const QString& FileXSL = {});
    // The executable's name with "_ini.xml" in place of its extension.
    TXmlIni();
    // The bytes of an existing file, for a reader that needs them besides the store (throws
    // TXmlIniError as the loading does); Parse then builds the store from them.
    static QByteArray ReadContents(const QString& FileName);
    static TXmlIni Parse(const QString& FileName, const QByteArray& Contents);
    // Saves pending changes; a failure here is logged, never thrown.
    ~TXmlIni();
    TXmlIni(const TXmlIni&) = delete;
    TXmlIni& operator=(const TXmlIni&) = delete;

    QString ReadString(const QString& Section, const QString& Key, const QString& Default) const;
    int ReadInteger(const QString& Section, const QString& Key, int Default) const;
    bool ReadBoolean(const QString& Section, const QString& Key, bool Default) const;

    void WriteString(const QString& Section, const QString& Key, const QString& Value);
    void WriteInteger(const QString& Section, const QString& Key, int Value);
    void WriteBoolean(const QString& Section, const QString& Key, bool Value);

    void Save();
    void Save(const QString& FileName);
    // What Save() writes: the document in the encoding it was read in.
    QByteArray Contents() const;

    bool DeleteKey(const QString& Section, const QString& Key);
    bool DeleteSection(const QString& Section);

    bool Backup() const { return FBackup; }
    void setBackup(bool value) { FBackup = value; }
    bool Modified() const { return FModified; }
    QString FileName() const { return FFileName; }

    // Files larger than this are refused as damaged: a settings file is a few kilobytes.
    static constexpr qint64 MaxFileSize = 4 * 1024 * 1024;

private:
    struct ParseTag {};
    TXmlIni(const QString& FileName, const QByteArray& Contents, ParseTag);
    void load(const QByteArray& data);
    pugi::xml_node section(const QString& Section) const;
    bool saveAfterDelete();

    bool FModified = false;
    QString FFileName;
    pugi::xml_document FXMLDoc;
    pugi::xml_encoding m_encoding = pugi::encoding_utf8;
    bool FBackup = true;
};
