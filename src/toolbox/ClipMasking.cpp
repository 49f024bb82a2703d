/*
 * Converts a clip between its stored and its playable form by overwriting its first bytes and
 * renaming it. convert() makes the checks that need only the name before it opens the file, then
 * compares the head, writes and renames. The head it read is kept until the end, as both failure
 * paths write it back.
 */
#include "toolbox/ClipMasking.h"

#include "platform/ClipMask.h"
#include "platform/PathMap.h"
#include "platform/RegularFile.h"

#include <QFile>
#include <QFileInfo>
#include <QStringList>

namespace clipmasking {

namespace {

// The seek is needed because reading the head moved the position; the flush makes a failed write
// show here and not at close.
bool writeHead(QFile& file, const QByteArray& bytes) {
    return file.seek(0) && file.write(bytes) == bytes.size() && file.flush();
}

} // namespace

Outcome convert(const QString& localFile, Direction direction, const QStringList& extensions, QString& error) {
    if (!QFileInfo(localFile).isFile())
        return Outcome::Missing;
    const platform::ClipMask* kind = direction == Direction::Unmask ? platform::clipMaskForStored(localFile)
                                                                    : platform::clipMaskForPlayable(localFile);
    const QString from = !kind                            ? QString()
                         : direction == Direction::Unmask ? kind->storedExtension
                                                          : kind->playableExtension;
    if (!kind || !extensions.contains(from))
        return Outcome::OtherKind;
    // Bytes are overwritten in place and nothing is shifted, so the two heads must have the same
    // length.
    const QByteArray expected = direction == Direction::Unmask ? kind->mask : kind->standard;
    const QByteArray wanted = direction == Direction::Unmask ? kind->standard : kind->mask;
    const QString target = platform::withExtension(localFile, direction == Direction::Unmask ? kind->playableExtension
                                                                                             : kind->storedExtension);
    if (QFileInfo::exists(platform::PathMap::resolve(target))) {
        error = QStringLiteral("esiste già ") + target;
        return Outcome::Refused;
    }
    QFile file;
    if (!platform::openRegularFileForUpdate(file, localFile, &error))
        return Outcome::WriteFailed;
    // A file shorter than the expected head yields fewer bytes, so it compares unequal and is
    // refused.
    const QByteArray head = file.read(expected.size());
    if (head != expected) {
        error = QStringLiteral("intestazione inattesa");
        return Outcome::Refused;
    }
    if (!writeHead(file, wanted)) {
        // The message is taken before the old head is written back, since that write could replace
        // it.
        error = file.errorString();
        writeHead(file, head);
        return Outcome::WriteFailed;
    }
    file.close();
    if (!QFile::rename(localFile, target)) {
        error = QStringLiteral("rinomina non riuscita in ") + target;
        if (platform::openRegularFileForUpdate(file, localFile))
            writeHead(file, head);
        return Outcome::WriteFailed;
    }
    return Outcome::Converted;
}

} // namespace clipmasking
