#pragma once

#include <QAbstractButton>

// A two-state slider with a caption for each state: the knob on the left means on. A click by
// the user flips it and announces the new state; setOn() moves it silently.
class ModeSlider : public QAbstractButton {
    Q_OBJECT
public:
    explicit ModeSlider(const QString& onCaption, const QString& offCaption, QWidget* parent = nullptr);

    bool isOn() const { return isChecked(); }
    void setOn(bool on);
    void setOnCaption(const QString& caption);
    void setOffCaption(const QString& caption);
    QString onCaption() const { return m_onCaption; }
    QString offCaption() const { return m_offCaption; }
    // The caption of the state it is in.
    QString stateCaption() const { return isOn() ? m_onCaption : m_offCaption; }

    QSize sizeHint() const override { return {112, 20}; }

signals:
    void stateChanged(bool on);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString m_onCaption;
    QString m_offCaption;
};
