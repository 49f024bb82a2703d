#pragma once

#include <QString>

// Where the program folder sits (platform::programFolder(): the station's, or the executable's own
// on a stick), in the terms of the command line's checks and log lines.
//
// Drives on Linux: the path map's folder of a drive letter other than C (the mount folder
// registered for that letter, or <root>/X/) is a removable drive, a student's stick; every other
// place, the map's C folder or anywhere outside the map, is the system disk "C:".

// "C:" for the system disk, "E:" for the stick registered as drive E, and so on.
QString exeDrive();
// The name of the program folder; empty at the root of a drive, as for a program
// started from the top of a stick.
QString exeFolderName();
