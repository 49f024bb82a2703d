#pragma once

#include "dataset/ClientDataSet.h"

#include <QDateTime>
#include <QVariant>

#include <initializer_list>

// A small question archive: the fields the practice and exam code ranges, filters and locates on.
struct ArchiveRow {
    int idMaster;
    QString capitolo;
    QString blocco;
    QVariant dtEsame; // null QVariant: never answered in an exam
    QVariant rsEsame;
    QString tagSk;
};

void defineArchive(ClientDataSet& ds);
void fillArchive(ClientDataSet& ds, std::initializer_list<ArchiveRow> rows);

// The IdMaster of every record of the view, in view order; the cursor ends past the last record.
QList<int> viewIds(ClientDataSet& ds);

QDateTime at(int day, int hour = 10); // a day of January 2024
