#pragma once

#include <QString>
#include <QTextStream>

class ClientDataSet;
class Field;

// How vt-data shows a data set to a person: texts quoted, nulls as a bare NULL, date-times to the
// millisecond, so that two dumps differ exactly when the data differ.
QString displayValue(const Field& field);
QString fieldDescription(const Field& field); // "Blocco string(7)"

void dumpDataSet(ClientDataSet& ds, QTextStream& out);
void printStats(ClientDataSet& ds, QTextStream& out);
