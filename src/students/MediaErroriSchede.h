#pragma once

class ClientDataSet;

// The errors of a student's newest exam sheets, as the results window and the students list
// judge them.
struct TErroriUltimeSchede {
    int schede = 0; // sheets taken into the average
    int errori = 0; // their errors

    // Average errors per question; 0 when no sheet was taken.
    double rapporto(int numDomXScheda) const;
    // Sum of the sheets' error ratios (errors per question of each sheet).
    double sommaRapporti(int numDomXScheda) const;
};

// The newest `massimo` sheets of an open history (all of them when it holds fewer), newest
// first by DatScheda. The history stays ordered by DatScheda. False when it cannot be ordered so.
bool ErroriUltimeSchede(ClientDataSet& storico, int massimo, TErroriUltimeSchede& risultato);
