#pragma once

#include "dataset/PacketFile.h"
#include "platform/FileStamp.h"

#include <QString>

#include <functional>
#include <optional>

// The question archive and the sheets' history of the student whose code the login's code field
// holds, read while the login waits for Return, so that Return finds them parsed. Each is given
// once, to the opening of that student's archives, and only while its file is still the one read
// (a file saved again is a new file); a code that changes or a login that ends drops them.
// Reading ahead never tells anything: a file it cannot read or refuses is read again by the
// opening, which reports as it always does. Nothing read here is shown or logged before the
// opening takes it.
class ArchiveReadAhead {
public:
    // The stamp a file has now.
    std::function<platform::FileStamp(const QString& path)> stampOf = platform::FileStamp::of;
    // What else the login reads after Return that can be read ahead with the archive; it keeps
    // what it read for itself and tells nothing.
    std::function<void()> alsoAhead;

    // The code field now holds `codeText`: what was read for another code is dropped.
    void codeTyped(const QString& codeText);
    // Reads the archive of the student the typed code names in the students list, once per code.
    void readNow();
    void drop();

    // The archive `fileName` as read ahead, when that is the file read and it is unchanged since;
    // nothing otherwise. Either way the archive is not kept; the history waits for its opening.
    std::optional<datapacket::ReadTable> take(const QString& fileName);
    // The same for the history `fileName`, which the opening reads after the archive.
    std::optional<datapacket::ReadTable> takeHistory(const QString& fileName);

private:
    std::optional<datapacket::ReadTable> stillTheFile(std::optional<datapacket::ReadTable> table,
                                                      const QString& fileName) const;

    QString m_code; // as the students list writes it, "0001"; empty while no code is typed
    bool m_tried = false;
    std::optional<datapacket::ReadTable> m_table;
    std::optional<datapacket::ReadTable> m_history;
};

// The login's read-ahead, for the login window and the opening of the student's archive.
ArchiveReadAhead& archiveReadAhead();
