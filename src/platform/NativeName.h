#pragma once

#include <QByteArray>
#include <QFile>
#include <QStringView>

#include <algorithm>

namespace platform {

// A file name as the system takes it. The names looked at many times in a row (stamps, the
// entries of a folder) are nearly all plain ASCII, passed as they are, without the locale's codec
// and an allocation.
class NativeName {
public:
    explicit NativeName(QStringView name) {
        const bool ascii =
            name.size() < qsizetype(sizeof m_ascii) &&
            std::all_of(name.begin(), name.end(), [](QChar c) { return c.unicode() > 0 && c.unicode() < 0x80; });
        if (!ascii) {
            m_other = QFile::encodeName(name.toString());
            m_data = m_other.constData();
            return;
        }
        std::transform(name.begin(), name.end(), m_ascii, [](QChar c) { return char(c.unicode()); });
        m_ascii[name.size()] = '\0';
        m_data = m_ascii;
    }
    NativeName(const NativeName&) = delete;
    NativeName& operator=(const NativeName&) = delete;
    const char* data() const { return m_data; }

private:
    char m_ascii[512];
    QByteArray m_other;
    const char* m_data = nullptr;
};

} // namespace platform
