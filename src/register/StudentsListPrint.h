#pragma once

class QAbstractItemModel;
class QPagedPaintDevice;

// Prints the students of the register's table (rows as the register shows them, columns as
// AllieviGrid's) under the school's name, in one document. A printer that refuses the document
// is reported and logged.
void PrintSituazione(const QAbstractItemModel& GrAllievi, QPagedPaintDevice& printer);
