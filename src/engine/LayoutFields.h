#pragma once

#include "dataset/ClientDataSet.h"

#include <QList>
#include <QString>

// Fields of a data set found by name once per layout, not at every record a filter tests or every
// question a draw takes. A layout is known again by the address of its list of definitions, of
// which this keeps a share: while shared, the list can neither change (a change gives the data set
// a copy of its own) nor be freed and its address given to another list. Fields are handed out by
// position from the data set asked, so nothing is kept that could outlive a data set.
class LayoutFields {
public:
    explicit LayoutFields(QList<QString> names);

    // The field named names[which] of the data set; for a field its layout lacks, the data set's
    // stand-in, asked for by name each time (so the data set notes the miss, as before).
    Field& of(ClientDataSet& dataSet, int which) {
        const QList<FieldDef>& defs = dataSet.FieldDefs();
        if (defs.constData() != m_defs.constData() || defs.size() != m_defs.size())
            learn(dataSet);
        const int index = m_indexes.at(which);
        return index >= 0 ? dataSet.Fields(index) : dataSet.FieldByName(m_names.at(which));
    }

private:
    void learn(ClientDataSet& dataSet);

    QList<QString> m_names;
    QList<FieldDef> m_defs;
    QList<int> m_indexes;
};
