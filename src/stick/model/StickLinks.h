#pragma once

#include <QString>

// A stick comes from anywhere, and a FAT stick holds no symbolic links: a stick folder or a file in
// it that is a link can only make the program read, replace or remove files elsewhere on this
// computer. Writing, checking and importing a stick refuse it before anything is opened there.
//
// Empty when the stick folder `cartellaKey` ("<mount>/Vantorigo") is no link and holds none (also
// when it does not exist yet); otherwise the Italian reason, naming the link.
QString CollegamentoSullaChiavetta(const QString& cartellaKey);
