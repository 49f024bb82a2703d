#pragma once

#include <QString>

// The judgement word for an average error ratio (errors per question), in capitals: OTTIMO below
// 0.025, BUONO below 0.05, DISCRETO below 0.075, SUFFICIENTE up to 0.1 and INSUFFICIENTE above it
// or for no number at all. In the student's language (IdLingua) when tradotto, else in Italian.
// Having nothing to judge is the caller's own case: this never answers "Non valutabile".
QString GetGiudizio(double ratio, bool tradotto);
