#pragma once

#include <QString>

namespace demo {

// What the stick writer takes besides the masters and the crossroads table: the guide of the stick
// edition "Guide/Vantorigo_Key.pdf", a few pages over 512,000 bytes as the stick check wants, and
// the empty stick "drives/E".
bool writeStickFiles(const QString& root, QString* error);

} // namespace demo
