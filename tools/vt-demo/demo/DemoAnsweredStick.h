#pragma once

#include <QString>

namespace demo {

// Student 0002's stick "drives/F", brought back after working at home: the stick writer's
// archive of her school questions (normal and difficult ones drawn, a full exam sheet, doubtful and
// wrong ones) with answers of every kind, doubtful and error marks made on other kinds and two
// ended exam sheets, beside the data files of the stick layout. The program files are laid on it
// when the program is installed (scripts/run).
bool writeAnsweredStick(const QString& root, QString* error);

} // namespace demo
