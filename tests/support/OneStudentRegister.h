#pragma once

#include "core/InstallPaths.h"
#include "students/RecAll.h"

#include <QFile>
#include <QString>

#include <gtest/gtest.h>

// The students list of the students folder holding student 0002 alone, of licence B, spelt as
// given: the register a stick's student is looked up in.
inline void writeRegisterOfStudent2(const QString& cognome, const QString& nome) {
    REC_ALL rec;
    rec.Codice = "0002";
    rec.Cognome = cognome;
    rec.Nome = nome;
    rec.CatPat = "B";
    QFile f(installPaths().PathStu + "Allievi.rec");
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(rec.toBytes());
}
