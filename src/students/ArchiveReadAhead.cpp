#include "students/ArchiveReadAhead.h"

#include "core/InstallPaths.h"
#include "platform/PathMap.h"
#include "students/AllieviFile.h"
#include "students/QuizFiles.h"

#include <QFileInfo>

#include <utility>

namespace {

// The login looks a code of digits up completed to four; anything else in the field is a key,
// which is never looked up ahead.
QString listCode(const QString& codeText) {
    const QString code = codeText.trimmed();
    if (code.isEmpty())
        return {};
    for (const QChar c : code)
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return {};
    return (QStringLiteral("0000") + code).right(4);
}

// The code of the active student the students list has for `code`, 0 for none.
int listedStudent(const QString& code) {
    const QString list = platform::PathMap::resolveFile(installPaths().PathStu, QStringLiteral("Allievi.rec"));
    const EsitoRicercaAllievo found = REC_CercaAllievo(list, TipoRicercaAllievo::PerCodice, code);
    if (found.stato != EsitoRicercaAllievo::Stato::Trovato)
        return 0;
    bool number = false;
    const int student = found.record.Codice.trimmed().toInt(&number);
    return number && student >= 1 && student <= 9999 ? student : 0;
}

// A file's table, or nothing when it is not there or does not read: its opening will tell.
std::optional<datapacket::ReadTable> readIfFile(const QString& name) {
    if (!QFileInfo(name).isFile())
        return std::nullopt;
    QString untold;
    return datapacket::readTable(name, &untold);
}

} // namespace

void ArchiveReadAhead::codeTyped(const QString& codeText) {
    const QString code = listCode(codeText);
    if (code == m_code)
        return;
    drop();
    m_code = code;
}

void ArchiveReadAhead::readNow() {
    if (m_code.isEmpty() || m_tried)
        return;
    m_tried = true;
    if (alsoAhead)
        alsoAhead();
    const int student = listedStudent(m_code);
    if (student == 0)
        return;
    m_table = readIfFile(GetNameArkAllievo(student));
    m_history = readIfFile(GetNameArkStorico(student));
}

void ArchiveReadAhead::drop() {
    m_code.clear();
    m_tried = false;
    m_table.reset();
    m_history.reset();
}

std::optional<datapacket::ReadTable> ArchiveReadAhead::take(const QString& fileName) {
    std::optional<datapacket::ReadTable> table = std::exchange(m_table, std::nullopt);
    m_code.clear();
    m_tried = false;
    return stillTheFile(std::move(table), fileName);
}

std::optional<datapacket::ReadTable> ArchiveReadAhead::takeHistory(const QString& fileName) {
    return stillTheFile(std::exchange(m_history, std::nullopt), fileName);
}

std::optional<datapacket::ReadTable> ArchiveReadAhead::stillTheFile(std::optional<datapacket::ReadTable> table,
                                                                    const QString& fileName) const {
    if (!table || !stampOf(fileName).matches(table->stamp))
        return std::nullopt;
    return table;
}

ArchiveReadAhead& archiveReadAhead() {
    static ArchiveReadAhead readAhead;
    return readAhead;
}
