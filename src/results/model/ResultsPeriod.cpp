/*
 * Works out which stretch of time the results window shows, from when answers count and how far
 * back the time line can go. ImpostaPeriodo picks the spans by mode and selector index, measured
 * from one given moment. Spans in hours or minutes go through orePrima, which subtracts them in
 * date serials, while whole months are left to the calendar.
 */
#include "results/model/ResultsPeriod.h"

#include "platform/DateSerial.h"

QDateTime orePrima(const QDateTime& t, double ore) {
    // A serial counts days, so 6 hours are taken off as 0.25.
    return platform::fromSerial(platform::toSerial(t) - ore / 24.0);
}

namespace {

QDateTime minutiPrima(const QDateTime& t, double minuti) {
    return orePrima(t, minuti / 60.0);
}

} // namespace

TPeriodoRisultati ImpostaPeriodo(int Indice, TResultModes GrResultMode, const QDateTime& adesso) {
    TPeriodoRisultati p;
    p.a = adesso;
    p.limiteA = adesso;
    if (GrResultMode != rmStatistica || Indice < 1 || Indice > 6) {
        p.da = adesso.addMonths(-6);
        p.SogliaTimeline = p.da;
        p.limiteDa = adesso.addMonths(-7);
        return p;
    }
    switch (Indice) {
    case 1: // "Solo oggi"
        // Counted back from the moment itself, not from midnight: 720 minutes show 12 hours, the
        // threshold lies 4 hours back and the limit 16.
        p.da = minutiPrima(adesso, 720);
        p.SogliaTimeline = minutiPrima(adesso, 240);
        p.limiteDa = minutiPrima(adesso, 960);
        break;
    case 2: // "Ieri e oggi"
        p.da = minutiPrima(adesso, 1800);
        p.SogliaTimeline = minutiPrima(adesso, 900);
        p.limiteDa = minutiPrima(adesso, 2160);
        break;
    case 3: // "Ultima settimana"
        p.da = orePrima(adesso, 7 * 24);
        p.SogliaTimeline = p.da;
        p.limiteDa = orePrima(adesso, 192);
        break;
    case 4: // "Ultime 2 settimane"
        p.da = orePrima(adesso, 14 * 24);
        p.SogliaTimeline = p.da;
        p.limiteDa = orePrima(adesso, 360);
        break;
    case 5: // "Ultimo mese": as many days as the current month has
        // In a 30-day month this goes back 720 hours.
        p.da = orePrima(adesso, 24.0 * adesso.date().daysInMonth());
        p.SogliaTimeline = p.da;
        p.limiteDa = orePrima(p.da, 48);
        break;
    default: // 6, "Ultimi 2 mesi"
        p.da = adesso.addMonths(-2);
        p.SogliaTimeline = p.da;
        p.limiteDa = orePrima(p.da, 48);
        break;
    }
    return p;
}
