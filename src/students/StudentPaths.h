#pragma once

#include <QString>

// A student's code as the list holds it ("0012") turned into the number his files are named by.
int codiceDi(const QString& codice);
// A file of the students' folder, found whatever the case of its name on the disk.
QString fileInPathStu(const QString& nome);
