/*
 * Writes a student's data set whole, with its logged changes folded in, and repeats the write as
 * XML beside a binary file when DbInXml is set.
 */
#include "engine/StudentFileSave.h"

#include "core/Globals.h"
#include "dataset/ClientDataSet.h"

#include <QFileInfo>

namespace {
bool isXmlName(const QString& fileName) {
    return fileName.endsWith(QStringLiteral(".XML"), Qt::CaseInsensitive);
}
} // namespace

QString XmlCopyName(const QString& fileName) {
    const QString suffix = QFileInfo(fileName).suffix();
    // The extra 1 is the dot: "anna.v2.dat" keeps "anna.v2" and becomes "anna.v2.XML". A name
    // without an extension is kept whole.
    const QString stem = suffix.isEmpty() ? fileName : fileName.left(fileName.size() - suffix.size() - 1);
    return stem + QStringLiteral(".XML");
}

bool SaveStudentDataSet(ClientDataSet& dataSet, const QString& fileName, QString* error,
                        platform::Durability durability) {
    dataSet.MergeChangeLog();
    if (!dataSet.SaveToFile(fileName, ClientDataSet::PacketFormat::ByName, durability)) {
        *error = dataSet.ErrorString();
        return false;
    }
    if (DbInXml && !isXmlName(fileName) &&
        !dataSet.SaveToFile(XmlCopyName(fileName), ClientDataSet::PacketFormat::ByName, durability)) {
        *error = dataSet.ErrorString();
        // The main file has already been replaced when this copy fails.
        return false;
    }
    return true;
}
