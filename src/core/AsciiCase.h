#pragma once

#include <QString>

// Upper- and lower-casing of the program's texts touches only the letters a to z and A to Z:
// accented letters stay as they are, as the stored and shown texts expect.
QString MaiuscoleAscii(QString text);
QString MinuscoleAscii(QString text);
