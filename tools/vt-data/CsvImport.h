#pragma once

#include <QString>

class ClientDataSet;

// Builds a data set from CSV text: a header row of "name:type" or "name:string:size" cells, then
// one row per record. An empty cell is null; a quoted empty cell ("") is an empty text. The
// separator is ";" when the header has one, "," otherwise. On failure `error` names the line.
bool createFromCsv(const QString& csv, ClientDataSet& ds, QString* error);
