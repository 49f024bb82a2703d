/*
 * Builds the column lists of a student's two data sets, the question archive and the exam-sheet
 * history. Both functions drop the definitions already there and add their own in a fixed order.
 * The merge and reset code looks many of these columns up by name, so a column renamed here has to
 * be renamed there too.
 */
#include "engine/ArchiveLayout.h"

#include "dataset/ClientDataSet.h"

void DefineArchivioAllievoFields(ClientDataSet& dataSet) {
    dataSet.ClearFieldDefs();
    dataSet.AddFieldDef(QStringLiteral("nRec"), FieldKind::AutoInc);
    dataSet.AddFieldDef(QStringLiteral("IdMaster"), FieldKind::Integer);
    dataSet.AddFieldDef(QStringLiteral("Blocco"), FieldKind::String, 7);
    dataSet.AddFieldDef(QStringLiteral("Domanda"), FieldKind::String, 2);
    dataSet.AddFieldDef(QStringLiteral("Risposta"), FieldKind::Boolean);
    dataSet.AddFieldDef(QStringLiteral("Capitolo"), FieldKind::String, 2);
    dataSet.AddFieldDef(QStringLiteral("Indice"), FieldKind::String, 3);
    dataSet.AddFieldDef(QStringLiteral("Difficolta"), FieldKind::String, 2);
    // Record 1 keeps the exam-sheet counter here as text, so four characters hold at most 9999.
    dataSet.AddFieldDef(QStringLiteral("Data"), FieldKind::String, 4);
    dataSet.AddFieldDef(QStringLiteral("Info"), FieldKind::String, 20);
    // Adds ten columns, dtNormali and rsNormali first. The merge composes the same names from its
    // own list of kinds, so both lists have to change together.
    for (const char* kind : {"Normali", "Difficili", "Esame", "Dubbie", "Errori"}) {
        dataSet.AddFieldDef(QStringLiteral("dt") + QLatin1String(kind), FieldKind::DateTime);
        dataSet.AddFieldDef(QStringLiteral("rs") + QLatin1String(kind), FieldKind::Boolean);
    }
    dataSet.AddFieldDef(QStringLiteral("TagSk"), FieldKind::String, 4);
    dataSet.AddFieldDef(QStringLiteral("TagRc"), FieldKind::String, 4);
}

void DefineStoricoSchedeFields(ClientDataSet& dataSet) {
    dataSet.ClearFieldDefs();
    dataSet.AddFieldDef(QStringLiteral("RecScheda"), FieldKind::AutoInc);
    dataSet.AddFieldDef(QStringLiteral("TypScheda"), FieldKind::Byte);
    dataSet.AddFieldDef(QStringLiteral("NumScheda"), FieldKind::SmallInt);
    dataSet.AddFieldDef(QStringLiteral("DatScheda"), FieldKind::DateTime);
    dataSet.AddFieldDef(QStringLiteral("ErrScheda"), FieldKind::Byte);
    dataSet.AddFieldDef(QStringLiteral("TotDomande"), FieldKind::SmallInt);
    dataSet.AddFieldDef(QStringLiteral("List_IdMaster_Risp_Ok"), FieldKind::String, 1024);
}
