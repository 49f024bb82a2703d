/*
 * Turns the names into field positions for one layout, with -1 for a name the layout lacks.
 */
#include "engine/LayoutFields.h"

// m_names is declared before m_indexes, so its size is read after the move has filled it.
LayoutFields::LayoutFields(QList<QString> names) : m_names(std::move(names)), m_indexes(m_names.size(), -1) {}

void LayoutFields::learn(ClientDataSet& dataSet) {
    m_defs = dataSet.FieldDefs();
    for (int i = 0; i < m_names.size(); ++i) {
        const Field* field = dataSet.FindField(m_names.at(i));
        m_indexes[i] = field ? field->Index() : -1;
    }
}
