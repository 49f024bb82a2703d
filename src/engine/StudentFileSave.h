#pragma once

#include <QString>

#include "dataset/ClientDataSet.h"

// Writes a student's data set (question archive or exam-sheet history) to fileName, replacing the
// old file only once the new one is complete: the XML form when the name ends ".XML" (any case),
// the binary form otherwise, and with DbInXml on a binary file also an XML copy beside it.
// False with the reason in *error.
bool SaveStudentDataSet(ClientDataSet& dataSet, const QString& fileName, QString* error,
                        platform::Durability durability = platform::Durability::Synced);

// The name of the XML copy of a binary file: the same name with the extension ".XML".
QString XmlCopyName(const QString& fileName);
