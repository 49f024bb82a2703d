/*
 * Holds the fixed crossroads lists of the three menus and the number rules that the trainer tests.
 * numbers is the one source of the lists; positionOf and spinnerPosition turn a crossroads into a
 * 1-based cell of the chosen list, with 0 for none. The lists are built at the first call and
 * never change, so the references handed out stay good.
 */
#include "crossroads/model/CrossLists.h"

namespace {

QList<int> leaflet() {
    QList<int> all;
    for (int n = 603; n <= 620; ++n)
        all << n;
    for (int n = 631; n <= 648; ++n)
        all << n;
    for (int n = 650; n <= 655; ++n)
        all << n;
    for (int n = 657; n <= 669; ++n)
        all << n;
    // 656 stands after 669, so the full list is not in rising order.
    all << 656;
    for (int n = 679; n <= 686; ++n)
        all << n;
    return all;
}

} // namespace

QString enumName(TModoMenu value) {
    switch (value) {
    case mmTutti:
        return QStringLiteral("mmTutti");
    case mmAuto:
        return QStringLiteral("mmAuto");
    case mmCiclo:
        return QStringLiteral("mmCiclo");
    }
    return QString();
}

namespace crosslists {

const QList<int>& numbers(TModoMenu menu) {
    static const QList<int> quizAB = {604, 606, 607, 608, 613, 614, 615, 616, 617, 618, 620, 631, 632, 633,
                                      634, 636, 637, 638, 639, 640, 642, 643, 644, 646, 647, 648, 650, 651,
                                      652, 654, 655, 657, 659, 660, 661, 662, 663, 664, 665, 669};
    static const QList<int> quizAM = {603, 606, 608, 613, 614, 616, 631, 632, 633, 636, 637, 642, 644, 646, 647, 650};
    static const QList<int> all = leaflet();
    switch (menu) {
    case mmAuto:
        return quizAB;
    case mmCiclo:
        return quizAM;
    case mmTutti:
        break;
    }
    return all;
}

int positionOf(TModoMenu menu, int number) {
    return int(numbers(menu).indexOf(number)) + 1;
}

int spinnerPosition(TModoMenu menu, int number) {
    if (number <= 0)
        return 0;
    if (const int own = positionOf(menu, number))
        return own;
    const QList<int>& list = numbers(menu);
    int found = 0;
    // In mmCiclo, 605 lies between 603 and 606, the first pair, and gives cell 2; 700 lies in no
    // pair and gives 0.
    for (int i = 1; i < list.size(); ++i)
        if (list[i - 1] < number && number < list[i])
            found = i + 1;
    return found;
}

bool notPlayable(int number) {
    return (number >= 599 && number <= 602) || number == 649;
}

bool repeats(int number) {
    return number == 617 || number == 638 || number == 653 || number == 641 || number == 642;
}

bool alternativeCountsApart(int number) {
    switch (number) {
    case 635:
    case 641:
    case 610:
    case 666:
    case 645:
    // Both variants are listed so that an accepted alternative scores 2: ValutaSequenza turns a
    // score of 1 into 0 for them.
    case 6450:
    case 6190:
        return true;
    default:
        return false;
    }
}

bool isEmergencyVariant(int number) {
    return number == 6190 || number == 6450;
}

} // namespace crosslists
