/*
 * Paints a checkable button as a rounded track with a knob and the current state's caption beside
 * it. The state is QAbstractButton's checked flag, so clicks flip it without code here.
 */
#include "widgets/ModeSlider.h"

#include <QPainter>
#include <QSignalBlocker>

ModeSlider::ModeSlider(const QString& onCaption, const QString& offCaption, QWidget* parent)
    : QAbstractButton(parent), m_onCaption(onCaption), m_offCaption(offCaption) {
    setCheckable(true);
    setFixedSize(sizeHint());
    setCursor(Qt::PointingHandCursor);
    // clicked() is not emitted by setChecked(), so a change made in code does not come through
    // here.
    connect(this, &QAbstractButton::clicked, this, [this](bool on) { emit stateChanged(on); });
}

void ModeSlider::setOn(bool on) {
    // Also silences toggled() for outside listeners.
    const QSignalBlocker quiet(this);
    setChecked(on);
    update();
}

void ModeSlider::setOnCaption(const QString& caption) {
    m_onCaption = caption;
    update();
}

void ModeSlider::setOffCaption(const QString& caption) {
    m_offCaption = caption;
    update();
}

void ModeSlider::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF track = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    const QColor fill = !isEnabled() ? QColor(0xC8, 0xC8, 0xC8)
                        : isOn()     ? QColor(0x3C, 0x8D, 0x4F)
                                     : QColor(0x7A, 0x86, 0x90);
    p.setPen(fill.darker(130));
    p.setBrush(fill);
    p.drawRoundedRect(track, track.height() / 2, track.height() / 2);

    // At 112 by 20 the track is 111 by 19 and the knob 15 wide. On, it starts at 2.5 and the text
    // at 19.5; off, it starts at 94.5 and the text ends at 92.5.
    const qreal knobSize = track.height() - 4;
    const qreal knobX = isOn() ? track.left() + 2 : track.right() - 2 - knobSize;
    p.setBrush(Qt::white);
    p.setPen(Qt::NoPen);
    p.drawEllipse(QRectF(knobX, track.top() + 2, knobSize, knobSize));

    QRectF text = track;
    if (isOn())
        text.setLeft(knobX + knobSize + 2);
    else
        text.setRight(knobX - 2);
    QFont f = font();
    f.setPixelSize(11);
    f.setBold(true);
    p.setFont(f);
    p.setPen(Qt::white);
    p.drawText(text, Qt::AlignCenter, stateCaption());
}
