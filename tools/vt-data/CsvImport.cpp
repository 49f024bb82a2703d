/*
 * Turns CSV text into a filled data set in a single forward pass. The read position is shared:
 * createFromCsv strips a byte order mark, picks the separator, and then each readRecord call
 * consumes one record and leaves the position on the next. The header must go through defineFields
 * first, because the rows are checked against the fields it creates. The first bad row stops the
 * import with its number in the message.
 */
#include "CsvImport.h"

#include "dataset/ClientDataSet.h"

#include <QStringList>

namespace {

struct Cell {
    // The text is stored without its enclosing quotes, so `quoted` is all that tells an empty text
    // from a null, or a quoted blank row from a blank line.
    QString text;
    bool quoted = false;
};

// One record of the text from `pos` on; quoted cells may hold separators, quotes ("") and newlines.
bool readRecord(const QString& csv, qsizetype& pos, QChar separator, QList<Cell>* cells) {
    cells->clear();
    Cell cell;
    bool inQuotes = false;
    while (pos < csv.size()) {
        // The position moves past the character at once, so csv[pos] below is already the next
        // one. With ";" as separator, "x;""y""" in quotes becomes the single cell x;"y": the inner
        // separator is text, each doubled quote gives one, and the last quote closes the cell.
        const QChar c = csv[pos++];
        if (inQuotes) {
            if (c != QLatin1Char('"'))
                cell.text += c;
            else if (pos < csv.size() && csv[pos] == QLatin1Char('"'))
                cell.text += csv[pos++];
            else
                inQuotes = false;
        } else if (c == QLatin1Char('"')) {
            inQuotes = true;
            cell.quoted = true;
        } else if (c == separator) {
            cells->append(cell);
            cell = Cell();
        } else if (c == QLatin1Char('\n')) {
            // The newline is consumed but not stored, so a final newline in the file starts no
            // extra record. A carriage return outside quotes is dropped, which makes CRLF files
            // read like LF ones; inside quotes it is kept.
            break;
        } else if (c != QLatin1Char('\r')) {
            cell.text += c;
        }
    }
    // The last cell has no separator after it, so it is added here; "a;" therefore gives two
    // cells, the second empty.
    cells->append(cell);
    return !inQuotes;
}

bool defineFields(const QList<Cell>& header, ClientDataSet& ds, QString* error) {
    for (const Cell& cell : header) {
        const QStringList parts = cell.text.trimmed().split(QLatin1Char(':'));
        FieldKind kind = FieldKind::String;
        if (parts.size() < 2 || !fieldKindFromName(parts[1].trimmed(), &kind)) {
            *error = QStringLiteral("riga 1: intestazione \"%1\" non valida (nome:tipo o nome:string:lunghezza).")
                         .arg(cell.text);
            return false;
        }
        // "Blocco:string:7" gives size 7; a missing or non-numeric length gives 0, which the row
        // check takes as no limit.
        const int size = parts.size() > 2 ? parts[2].trimmed().toInt() : 0;
        ds.AddFieldDef(parts[0].trimmed(), kind, size);
    }
    if (!ds.CreateDataSet()) {
        *error = QStringLiteral("riga 1: ") + ds.ErrorString();
        return false;
    }
    return true;
}

} // namespace

bool createFromCsv(const QString& csv, ClientDataSet& ds, QString* error) {
    qsizetype pos = csv.startsWith(QChar(0xFEFF)) ? 1 : 0;
    const QString firstLine = csv.mid(pos, csv.indexOf(QLatin1Char('\n'), pos) - pos);
    const QChar separator = firstLine.contains(QLatin1Char(';')) ? QLatin1Char(';') : QLatin1Char(',');
    QList<Cell> cells;
    readRecord(csv, pos, separator, &cells);
    if (!defineFields(cells, ds, error))
        return false;
    for (int line = 2; pos < csv.size(); ++line) {
        if (!readRecord(csv, pos, separator, &cells)) {
            *error = QStringLiteral("riga %1: virgolette non chiuse.").arg(line);
            return false;
        }
        // In a one-column file a row holding just "" is still a record with an empty text, hence
        // the test on `quoted`.
        if (cells.size() == 1 && !cells[0].quoted && cells[0].text.trimmed().isEmpty())
            continue; // blank line
        if (cells.size() != ds.FieldCount()) {
            *error =
                QStringLiteral("riga %1: %2 valori invece di %3.").arg(line).arg(cells.size()).arg(ds.FieldCount());
            return false;
        }
        ds.Append();
        for (int f = 0; f < ds.FieldCount(); ++f) {
            // Skipping the assignment leaves the field of the newly appended record null.
            if (!cells[f].quoted && cells[f].text.isEmpty())
                continue;
            const Field& field = ds.Fields(f);
            if (field.Kind() == FieldKind::String && field.Size() > 0 && cells[f].text.size() > field.Size()) {
                *error = QStringLiteral("riga %1: valore \"%2\" più lungo dei %3 caratteri del campo \"%4\".")
                             .arg(line)
                             .arg(cells[f].text)
                             .arg(field.Size())
                             .arg(field.FieldName());
                return false;
            }
            if (!ds.Fields(f).SetAsString(cells[f].text)) {
                *error = QStringLiteral("riga %1: valore \"%2\" non valido per il campo \"%3\".")
                             .arg(line)
                             .arg(cells[f].text, ds.Fields(f).FieldName());
                return false;
            }
        }
        ds.Post();
    }
    return true;
}
