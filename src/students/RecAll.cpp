/*
 * Converts a student record to its 484 bytes and back. One table of offsets and widths drives both
 * directions, so reading and writing agree on where each field lies. Reading skips the reserved
 * bytes, and writing lays down their fixed filling again, so other content found there does not
 * survive a rewrite.
 */
#include "students/RecAll.h"

#include "platform/Cp1252.h"
#include "toolbox/ToolsText.h"

#include <QtMath>

#include <array>

namespace {

// The offset is that of the length byte and the text starts one byte later, so a field takes width
// + 1 bytes: Cognome fills 0 to 20 and Nome starts at 21.
struct TextField {
    int offset;
    int width;
    QString REC_ALL::*member;
};

constexpr std::array<TextField, 14> kTextFields = {{
    {0, 20, &REC_ALL::Cognome},
    {21, 15, &REC_ALL::Nome},
    {46, 8, &REC_ALL::DataN},
    {55, 8, &REC_ALL::ScadFr},
    {163, 4, &REC_ALL::Codice},
    {168, 15, &REC_ALL::Chiave},
    {184, 25, &REC_ALL::Indirizzo},
    {210, 5, &REC_ALL::NumCiv},
    {216, 25, &REC_ALL::Localita},
    {268, 5, &REC_ALL::Cap},
    {274, 2, &REC_ALL::Prov},
    {289, 20, &REC_ALL::Telefono},
    {360, 2, &REC_ALL::CatPat},
    {363, 120, &REC_ALL::Note},
}};

constexpr int kPresenzaOffset = 288;

// Reserved texts written full of blanks: offset and room.
constexpr std::array<std::pair<int, int>, 6> kBlankTexts = {
    {{242, 25}, {277, 2}, {310, 16}, {327, 10}, {338, 10}, {349, 10}}};
// Eight reserved single characters, each a blank, with no length byte.
constexpr int kBlankCharsOffset = 280;
constexpr int kBlankChars = 8;
// The reserved string[8] fields (offset 37, then 64 to 154) are written empty: their bytes stay 0.

void writeText(QByteArray& record, int offset, int width, const QByteArray& bytes) {
    const QByteArray cut = bytes.left(width);
    record[offset] = static_cast<char>(cut.size());
    for (qsizetype i = 0; i < cut.size(); ++i)
        record[offset + 1 + i] = cut[i];
}

} // namespace

REC_ALL REC_ALL::fromBytes(const char* data) {
    REC_ALL rec;
    for (const TextField& f : kTextFields) {
        // Read as unsigned, since a byte above 127 could otherwise turn negative, then capped: a
        // length of 200 in Cognome reads 20 bytes, not the fields after it.
        const int length = qMin(static_cast<int>(static_cast<quint8>(data[f.offset])), f.width);
        rec.*f.member = platform::cp1252::decode(data + f.offset + 1, length);
    }
    rec.Presenza = data[kPresenzaOffset];
    return rec;
}

QByteArray REC_ALL::toBytes() const {
    // Starting from zeros leaves the unused tail of each text at 0.
    QByteArray record(Size, '\0');
    for (const TextField& f : kTextFields)
        writeText(record, f.offset, f.width, platform::cp1252::encode((this->*f.member).left(f.width)));
    for (const auto& [offset, width] : kBlankTexts)
        writeText(record, offset, width, QByteArray(width, ' '));
    for (int i = 0; i < kBlankChars; ++i)
        record[kBlankCharsOffset + i] = ' ';
    record[kPresenzaOffset] = Presenza;
    return record;
}

int REC_ALL::codiceNumerico() const {
    return qRound(TrkToolsText::Str2Real(Codice));
}
