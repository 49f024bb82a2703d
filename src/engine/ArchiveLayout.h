#pragma once

class ClientDataSet;

// The field layouts of a student's files, defined on an inactive data set before CreateDataSet().

// The question archive: one record per master statement, the statement's keys copied from the
// master, the custom record in Data/Info of records 1..7, and a date/result pair per sequence kind.
void DefineArchivioAllievoFields(ClientDataSet& dataSet);

// The exam-sheet history: one record per ended sheet.
void DefineStoricoSchedeFields(ClientDataSet& dataSet);
