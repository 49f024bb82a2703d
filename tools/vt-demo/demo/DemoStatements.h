#pragma once

#include "demo/DemoCatalogue.h"

#include <QList>
#include <QString>

namespace demo {

// One true/false statement of a demo master, as its record will hold it.
struct DemoStatement {
    int id = 0;
    QString blocco;
    int domanda = 0; // position within the block, from 1
    bool risposta = false;
    QString capitolo;
    QString indice;
    QString difficolta;
    Texts testo;    // Italian, French, German, Slovenian
    int figura = 0; // 0: no figure
    QString aiuto;
    QString commento;
    int libro = 0; // textbook page
};

// The statements of a master: every topic gets `perTopic` statements or a few more (blocks are
// not split), built the same way on every run.
QList<DemoStatement> generateStatements(const DemoMaster& plan, const QList<DemoTopic>& topics, int perTopic,
                                        bool smallFigures);

// How many statements per topic bring a full-size master to its minimum.
int fullSizePerTopic(const DemoMaster& plan, const QList<DemoTopic>& topics);
// The statements of a full-size master, as the demo installation has them.
QList<DemoStatement> fullSizeStatements(const DemoMaster& plan);

} // namespace demo
