/*
 * Turns a demo plan and its statements into a question master file and the topic list that goes
 * with it. A master is built in memory: the fields are defined, the data set is created, the
 * statements are appended one by one, and the file is saved only when all of them went in. The
 * topic list is an ini-style file with one numbered section per topic. Failures come back as false
 * with the text in *error, which must not be null.
 */
#include "demo/DemoMasters.h"

#include "dataset/ClientDataSet.h"
#include "demo/DemoPhotos.h"
#include "demo/DemoSpeech.h"
#include "platform/Cp1252.h"
#include "settings/XmlIni.h"

namespace demo {

namespace {

// Master texts travel in Windows-1252: letters it lacks (the Slovenian č) lose their accent.
QString codePageText(const QString& text) {
    // The result has as many characters as the input, since each branch adds exactly one. An "à"
    // exists in the code page and stays, "č" decomposes into c and a caron and keeps the c, and a
    // character without a decomposition becomes "?".
    QString out;
    out.reserve(text.size());
    for (const QChar c : text) {
        if (platform::cp1252::canEncode(QString(c)))
            out += c;
        else if (!c.decomposition().isEmpty())
            out += c.decomposition().at(0);
        else
            out += QLatin1Char('?');
    }
    return out;
}

// Declares the columns of a master. The names have to match those used in appendStatement, and the
// translated flag has to be the same in both, or the Lingua fields would be filled without
// existing.
void defineMasterFields(ClientDataSet& master, bool translated) {
    master.AddFieldDef(QStringLiteral("Id"), FieldKind::Integer);
    // Seven characters hold the two chapter digits and five-digit group number that examBank
    // composes.
    master.AddFieldDef(QStringLiteral("Blocco"), FieldKind::String, 7);
    master.AddFieldDef(QStringLiteral("Domanda"), FieldKind::SmallInt);
    master.AddFieldDef(QStringLiteral("Risposta"), FieldKind::Boolean);
    master.AddFieldDef(QStringLiteral("Capitolo"), FieldKind::String, 2);
    master.AddFieldDef(QStringLiteral("Indice"), FieldKind::String, 3);
    master.AddFieldDef(QStringLiteral("Difficolta"), FieldKind::String, 2);
    master.AddFieldDef(QStringLiteral("Testo"), FieldKind::Memo);
    // Language 0 is the Testo field itself, so the translations start at 1.
    if (translated)
        for (int lang = 1; lang < TextLanguages; ++lang)
            master.AddFieldDef(QStringLiteral("Lingua") + QString::number(lang), FieldKind::Memo);
    master.AddFieldDef(QStringLiteral("Figura"), FieldKind::String, 6);
    master.AddFieldDef(QStringLiteral("Foto1"), FieldKind::String, 12);
    master.AddFieldDef(QStringLiteral("Foto2"), FieldKind::String, 12);
    master.AddFieldDef(QStringLiteral("Aiuto"), FieldKind::Memo);
    master.AddFieldDef(QStringLiteral("Commento"), FieldKind::Memo);
    for (int n = 1; n <= 3; ++n) {
        master.AddFieldDef(QStringLiteral("Video") + QString::number(n), FieldKind::String, 12);
        master.AddFieldDef(QStringLiteral("Edl") + QString::number(n), FieldKind::String, 20);
    }
    master.AddFieldDef(QStringLiteral("Audio1"), FieldKind::String, 12);
    master.AddFieldDef(QStringLiteral("Audio2"), FieldKind::String, 12);
    master.AddFieldDef(QStringLiteral("Libro1"), FieldKind::String, 6);
}

// Adds one record: Append opens it, the fields are filled, and Post stores it and gives the
// result. The Video, Edl and Audio2 fields are left unset.
bool appendStatement(ClientDataSet& master, const DemoStatement& s, bool translated) {
    if (!master.Append())
        return false;
    master.FieldByName(QStringLiteral("Id")).SetAsInteger(s.id);
    master.FieldByName(QStringLiteral("Blocco")).SetAsString(s.blocco);
    master.FieldByName(QStringLiteral("Domanda")).SetAsInteger(s.domanda);
    master.FieldByName(QStringLiteral("Risposta")).SetAsBoolean(s.risposta);
    master.FieldByName(QStringLiteral("Capitolo")).SetAsString(s.capitolo);
    master.FieldByName(QStringLiteral("Indice")).SetAsString(s.indice);
    master.FieldByName(QStringLiteral("Difficolta")).SetAsString(s.difficolta);
    // Texts for people pass through codePageText first; codes and file names are written as they
    // are.
    master.FieldByName(QStringLiteral("Testo")).SetAsString(codePageText(s.testo[0]));
    if (translated)
        for (int lang = 1; lang < TextLanguages; ++lang)
            master.FieldByName(QStringLiteral("Lingua") + QString::number(lang))
                .SetAsString(codePageText(s.testo[lang]));
    // A statement without a figure leaves the field unset instead of storing "0".
    if (s.figura > 0)
        master.FieldByName(QStringLiteral("Figura")).SetAsString(QString::number(s.figura));
    master.FieldByName(QStringLiteral("Aiuto")).SetAsString(codePageText(s.aiuto));
    master.FieldByName(QStringLiteral("Commento")).SetAsString(codePageText(s.commento));
    master.FieldByName(QStringLiteral("Libro1")).SetAsString(QString::number(s.libro));
    // Help and comment share one photo; beyond the first DemoPhotoCount statements the name is
    // empty.
    master.FieldByName(QStringLiteral("Foto1")).SetAsString(demoPhotoName(s.id));
    master.FieldByName(QStringLiteral("Foto2")).SetAsString(demoPhotoName(s.id));
    master.FieldByName(QStringLiteral("Audio1")).SetAsString(demoAudioName(s.id));
    return master.Post();
}

} // namespace

bool writeMaster(const QString& fileName, const DemoMaster& plan, const QList<DemoStatement>& statements,
                 QString* error) {
    ClientDataSet master;
    defineMasterFields(master, plan.translated);
    if (!master.CreateDataSet()) {
        *error = master.ErrorString();
        return false;
    }
    // Switched off before the first append, so that the new records are plain data and not changes
    // waiting in a log.
    master.SetLogChanges(false);
    for (const DemoStatement& statement : statements) {
        if (!appendStatement(master, statement, plan.translated)) {
            *error = master.ErrorString();
            return false;
        }
    }
    // Reached only when every statement was stored, so a failed append writes no file.
    if (!master.SaveToFile(fileName, ClientDataSet::PacketFormat::Binary)) {
        *error = master.ErrorString();
        return false;
    }
    return true;
}

// Writes the count first and then a section per topic. The theme of each topic is used as an index
// into the themes of the plan's family, so both must come from the same plan.
bool writeTopicList(const QString& fileName, const DemoMaster& plan, const QList<DemoTopic>& topics, QString* error) {
    try {
        TXmlIni ini(fileName);
        ini.setBackup(false);
        ini.WriteInteger(QStringLiteral("Lista_Argomenti"), QStringLiteral("Totale"), int(topics.size()));
        for (int i = 0; i < topics.size(); ++i) {
            const DemoTopic& topic = topics[i];
            // Sections count from 0 with two digits: the first topic is "Argomento_00", and with
            // twelve topics Totale is 12 and the last section "Argomento_11".
            const QString section = QStringLiteral("Argomento_%1").arg(i, 2, 10, QLatin1Char('0'));
            const Titles& title = themes(plan.family)[topic.theme].title;
            for (int lang = 0; lang < int(title.size()); ++lang)
                ini.WriteString(section, QStringLiteral("Testo") + QString::number(lang), title[lang]);
            ini.WriteString(section, QStringLiteral("Indice"), topic.indice);
            ini.WriteString(section, QStringLiteral("Argomento"), topic.argomento);
            ini.WriteString(section, QStringLiteral("SubArgomento"), topic.subArgomento);
        }
        // Kept inside the try block, so an error while saving is reported like one while writing
        // values.
        ini.Save();
    } catch (const TXmlIniError& e) {
        *error = e.message();
        return false;
    }
    return true;
}

// The topic list is written only after the master succeeded. The folder must end with a separator,
// as the file names are appended directly.
bool writeFullSizeMaster(const QString& folder, const DemoMaster& plan, QString* error) {
    return writeMaster(folder + plan.fileName, plan, fullSizeStatements(plan), error) &&
           writeTopicList(folder + plan.topicsFile, plan, topicsOf(plan), error);
}

} // namespace demo
