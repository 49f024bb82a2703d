#pragma once

#include "engine/BlockCheckText.h"

#include <QFrame>

class QLabel;
class QTimer;

// The per-block check that slides into the quiz form's photo panel (its parent) from the right.
// It leaves on a click, when the mouse has left it for 300 ms, and, when timed, 8600 ms after it
// came in; the quiz form also takes it out when an answer is given.
class BlockCheckPanel : public QFrame {
    Q_OBJECT
public:
    explicit BlockCheckPanel(QWidget* photoPanel);

    void mostra(const TBlockCheckPopup& popup, TMsgVerifyEndSk type);
    // True: slides in (in place with minimal graphics); false: takes it out once fully in.
    void MostraPopupFineSk(bool Show);
    bool slidIn() const { return m_tag == 1; }
    int targetLeft() const;

    QLabel* LbCaptionFineSk = nullptr;
    QLabel* LbPopupFineSk = nullptr;
    QLabel* LbDettagliFineSk = nullptr;
    QLabel* LbCaption2FineSk = nullptr;
    QTimer* TimerSkOff = nullptr;

    static constexpr int kWidth = 433;
    static constexpr int kHeight = 219;

protected:
    void mouseReleaseEvent(QMouseEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;

private:
    void TimerSkOffTimer();

    TMsgVerifyEndSk m_type = mesNone;
    int m_tag = 0;
};
