#pragma once

#include <QString>

class QTextStream;
class TJfPkgImages;

// An image package as a folder of picture files named by Id: "12.jpg", "Pag12.jpg" (the number
// at the end of the name is the Id).

// Fills the package from the folder; false with the reason on `err` when a file cannot be taken.
bool addImagesFromFolder(TJfPkgImages& package, const QString& folder, QTextStream& err);
// Writes every item's picture, byte for byte, as <Id>.<extension of its kind>.
bool extractImagesToFolder(TJfPkgImages& package, const QString& folder, QTextStream& err);
