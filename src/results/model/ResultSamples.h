#pragma once

#include "core/Vocabulary.h"

#include <QDateTime>
#include <QString>

#include <array>

class ClientDataSet;

// The points of the results chart and the archived exam sheets, read from a student's archive and
// exam-sheet history at every recount.

// Entries of each array: also the most exam sheets any quiz mode counts.
inline constexpr int MaxCampioni = 610;

// One chart sample: a group of answers of one sheet's size, or one exam sheet.
struct TCampione {
    QString sIdsch; // a letter and the sample's number ("N012", "E001"); empty: entry not in use
    QDateTime Quando;
    int Errate = 0;
};

// One archived exam sheet.
struct TStoricoEsame {
    QString sIdsch; // the id of the sheet's exam sample
    QDateTime Quando;
    int Errate = 0;
    int TotDomande = 0;
    QString List_IdMaster_Risp_Ok;
};

// An array addressed 1..610, as the sample ids count.
template <typename T> class TArrCampioni {
public:
    T& operator[](int k) { return m_voci.at(static_cast<std::size_t>(k - 1)); }
    const T& operator[](int k) const { return m_voci.at(static_cast<std::size_t>(k - 1)); }
    void clear() { m_voci.fill(T()); }
    // Entries in use: they are filled from 1 upward without gaps.
    int inUso() const {
        int n = 0;
        while (n < MaxCampioni && !m_voci[static_cast<std::size_t>(n)].sIdsch.isEmpty())
            ++n;
        return n;
    }

private:
    std::array<T, MaxCampioni> m_voci;
};

struct TCampioniRisultati {
    TArrCampioni<TCampione> ArrMedieNormali;
    TArrCampioni<TCampione> ArrMedieDifficili;
    TArrCampioni<TCampione> ArrMedieEsame;
    TArrCampioni<TStoricoEsame> ArrStoricoEsame;
    // The archived-sheets view has something to show: the history has sheets and their answer lists.
    bool StoricoEsameAbilitato = false;

    // The three sample arrays, emptied before every recount.
    void SvuotaCampioni();
};

// The program's samples: the results window refills them at every recount and the stick window
// empties them; they live as long as the program.
TCampioniRisultati& CampioniRisultati();

// Cuts the normal (difficult) answers given since Soglia, in the order they were given, into
// groups of LarghCampione answers and stores each group as a sample N001, N002 ... (D001 ...)
// timed at its last answer, with its wrong answers; a last, shorter group is left out, as are the
// groups past the 610th. The archive's index is as it was afterwards. False when the archive is
// missing or closed or cannot be ordered by the answer date.
bool EstraiArrMedieNormali(ClientDataSet* DataSetAllievo, int LarghCampione, const QDateTime& SogliaTimeline,
                           TCampioniRisultati& campioni);
bool EstraiArrMedieDifficili(ClientDataSet* DataSetAllievo, int LarghCampione, const QDateTime& SogliaTimeline,
                             TCampioniRisultati& campioni);

// Reads the exam-sheet history in date order into the exam samples and, when the history carries
// the answer lists, into the archived sheets. A history of more than 610 sheets loads its newest
// 610, each numbered by its place in the history. NskSuff receives the loaded sheets with more
// errors than the quiz mode allows. Returns the history's sheets (0 when it is missing, closed or
// unreadable) and leaves the history ordered by DatScheda.
int ReadSkEsameDaStorico(ClientDataSet* StoricDataSet, TModalitaQuiz Modo, int& NskSuff, TCampioniRisultati& campioni);
