#include "maintenance/model/InfoBakUpd.h"

#include "core/FormatSettings.h"
#include "core/Globals.h"

QString TestoDataBakUpd(const QDateTime& quando) {
    if (!quando.isValid() || quando == DataNulla)
        return {};
    // The program's own Italian names, as every other window writes a date ("Dicembre").
    QString testo = FormatDateTime(QStringLiteral("dddd d mmmm yyyy, hh:mm"), quando, FormatSettingsIta);
    if (!testo.isEmpty() && testo[0] >= u'a' && testo[0] <= u'z')
        testo[0] = testo[0].toUpper();
    return testo;
}
