#pragma once

#include <QString>
#include <QStringList>
#include <QStringView>

#include <array>

// N texts held as one string, each text from its start to the next one's start. A big school's
// register held a string, and an allocation, for each of 21 cells of thousands of students.
template <int N> class CompactCells {
public:
    CompactCells() = default;
    // Texts beyond N are dropped; missing ones are empty.
    explicit CompactCells(const QStringList& cells) {
        qsizetype length = 0;
        for (int i = 0; i < N && i < cells.size(); ++i)
            length += cells[i].size();
        m_text.reserve(length);
        for (int i = 0; i < N; ++i) {
            m_starts[i] = static_cast<quint32>(m_text.size());
            if (i < cells.size())
                m_text += cells[i];
        }
    }

    QStringView at(int i) const { return QStringView(m_text).mid(m_starts[i], end(i) - m_starts[i]); }

    // The whole string is made anew at its exact length: one that grew in place would keep spare
    // room in every row.
    void set(int i, QStringView text) {
        const qsizetype start = m_starts[i];
        const qsizetype delta = text.size() - (end(i) - start);
        QString next;
        next.reserve(m_text.size() + delta);
        next.append(QStringView(m_text).left(start)).append(text).append(QStringView(m_text).mid(end(i)));
        m_text = std::move(next);
        for (int j = i + 1; j < N; ++j)
            m_starts[j] = static_cast<quint32>(m_starts[j] + delta);
    }

    QStringList toList() const {
        QStringList cells;
        cells.reserve(N);
        for (int i = 0; i < N; ++i)
            cells << at(i).toString();
        return cells;
    }

private:
    qsizetype end(int i) const { return i + 1 < N ? m_starts[i + 1] : m_text.size(); }

    QString m_text;
    std::array<quint32, N> m_starts{};
};
