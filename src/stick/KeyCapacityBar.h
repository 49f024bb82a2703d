#pragma once

#include <QStringList>
#include <QWidget>

#include <array>

// The stick's capacity bar: one coloured part per kind of question, in kind order, over the
// questions the stick may take; what is left is the free part. A double click asks to empty it all.
class KeyCapacityBar : public QWidget {
    Q_OBJECT
public:
    explicit KeyCapacityBar(QWidget* parent = nullptr);

    // freeText: what the free part counts (after its number).
    void setValues(const std::array<int, 5>& values, int capacity,
                   const QString& freeText = QStringLiteral("dom. ancora DISPONIBILI"));
    void setDescriptions(const QStringList& descriptions); // "NORMALI" ... or "dom. NORMALI" ...
    const std::array<int, 5>& values() const { return m_values; }
    int capacity() const { return m_capacity; }
    const QString& freeText() const { return m_freeText; }
    QSize sizeHint() const override { return {420, 34}; }

signals:
    void doubleClicked();

protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;

private:
    std::array<int, 5> m_values{};
    int m_capacity = 0;
    QString m_freeText;
    QStringList m_descriptions{"NORMALI", "DIFFICILI", "DUBBIE", "ERRORI", "ESAME"};
};
