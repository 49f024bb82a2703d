/*
 * Renders a data set as readable text, either record by record or as counts of filled values per
 * field. Both reports walk the set with its own cursor from First to Eof, so they move the
 * caller's current record and leave it at the end. They share fieldDescription for the field
 * headings, while displayValue is used for the values of the dump.
 */
#include "DataDump.h"

#include "dataset/ClientDataSet.h"

#include <QStringList>

#include <vector>

QString displayValue(const Field& field) {
    // The bare word cannot be confused with a text holding NULL, which is printed in quotes.
    if (field.IsNull())
        return QStringLiteral("NULL");
    switch (field.Kind()) {
    case FieldKind::String:
    case FieldKind::Memo: {
        QString text = field.AsString();
        // Backslashes must be doubled first; done later, this step would also double those added
        // for quotes, newlines and tabs.
        text.replace(QLatin1Char('\\'), QLatin1String("\\\\"))
            .replace(QLatin1Char('"'), QLatin1String("\\\""))
            .replace(QLatin1Char('\n'), QLatin1String("\\n"))
            .replace(QLatin1Char('\r'), QLatin1String("\\r"))
            .replace(QLatin1Char('\t'), QLatin1String("\\t"));
        return QLatin1Char('"') + text + QLatin1Char('"');
    }
    case FieldKind::DateTime: {
        const QDateTime dt = field.AsDateTime();
        // The milliseconds appear just when they are not zero, so whole seconds stay short and
        // finer times still show.
        return dt.toString(dt.time().msec() ? QStringLiteral("yyyy-MM-dd HH:mm:ss.zzz")
                                            : QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    }
    case FieldKind::Float:
        // Seventeen significant digits are enough to tell any two different doubles apart; 0.1
        // prints as 0.10000000000000001.
        return QString::number(field.AsFloat(), 'g', 17);
    default:
        return field.AsString();
    }
}

QString fieldDescription(const Field& field) {
    QString text = field.FieldName() + QLatin1Char(' ') + fieldKindName(field.Kind());
    if (field.Kind() == FieldKind::String)
        text += QStringLiteral("(%1)").arg(field.Size());
    return text;
}

void dumpDataSet(ClientDataSet& ds, QTextStream& out) {
    out << "Campi (" << ds.FieldCount() << "):\n";
    for (int f = 0; f < ds.FieldCount(); ++f)
        out << "  " << fieldDescription(ds.Fields(f)) << '\n';
    out << "Record (" << ds.RecordCount() << "):\n";
    for (ds.First(); !ds.Eof(); ds.Next()) {
        QStringList values;
        for (int f = 0; f < ds.FieldCount(); ++f)
            values << ds.Fields(f).FieldName() + QLatin1Char('=') + displayValue(ds.Fields(f));
        out << '[' << ds.RecNo() << "] " << values.join(QStringLiteral(" | ")) << '\n';
    }
}

void printStats(ClientDataSet& ds, QTextStream& out) {
    // One counter per field, in field order. An empty text is not null and counts as filled; with
    // 10 records and 7 filled, the last loop prints 3 as empty.
    std::vector<int> filled(ds.FieldCount(), 0);
    for (ds.First(); !ds.Eof(); ds.Next()) {
        for (int f = 0; f < ds.FieldCount(); ++f)
            filled[f] += ds.Fields(f).IsNull() ? 0 : 1;
    }
    out << "Record: " << ds.RecordCount() << '\n' << "Campi: " << ds.FieldCount() << '\n';
    for (int f = 0; f < ds.FieldCount(); ++f)
        out << "  " << fieldDescription(ds.Fields(f)) << ": " << filled[f] << " valori, "
            << ds.RecordCount() - filled[f] << " vuoti\n";
}
