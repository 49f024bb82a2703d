#pragma once

#include <QList>
#include <QString>

// The crossroads menus: every crossroads of the leaflet, the ones of the A and B question bank and
// the ones of the AM question bank. A number's position in its list (from 1) is its menu cell.
enum TModoMenu : int { mmTutti, mmAuto, mmCiclo };

QString enumName(TModoMenu value);

namespace crosslists {

const QList<int>& numbers(TModoMenu menu);
// 1-based position of the crossroads in the list, 0 when it is not there.
int positionOf(TModoMenu menu, int number);
// The spinner's choice: the number's own position, or the position of the larger entry of the last
// pair of neighbours of the list that encloses it; 0 for none.
int spinnerPosition(TModoMenu menu, int number);

// Crossroads that cannot be evaluated or played (599 to 602 and 649).
bool notPlayable(int number);
// Crossroads where a vehicle crosses twice.
bool repeats(int number);
// Crossroads where an accepted alternative order is "right by an alternative".
bool alternativeCountsApart(int number);
// The emergency variants, whose plain order is wrong.
bool isEmergencyVariant(int number);

} // namespace crosslists
