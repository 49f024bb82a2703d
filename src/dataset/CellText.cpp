#include "dataset/CellText.h"

QString CellText::toString() const {
    return m_wide ? utf16().toString() : platform::cp1252::decode(m_bytes, m_size);
}

QByteArray CellText::toCodePage() const {
    return m_wide ? platform::cp1252::encode(utf16().toString()) : codePageBytes().toByteArray();
}
