#pragma once

#include "students/RecAll.h"

#include <QByteArray>

// The students list the crash tests of a student's change start from: students 0001 (status "C"),
// 0002 and 0003, all "Neri", category B. Header-only: for test programs that link vt_students.
inline QByteArray threeStudentsList() {
    QByteArray list;
    for (const auto& [codice, presenza] : {std::pair{"0001", 'C'}, std::pair{"0002", 'S'}, std::pair{"0003", 'S'}}) {
        REC_ALL rec;
        rec.Codice = QString::fromLatin1(codice);
        rec.Presenza = presenza;
        rec.Cognome = QStringLiteral("Neri");
        rec.CatPat = QStringLiteral("B");
        list += rec.toBytes();
    }
    return list;
}
