#pragma once

#include <QWidget>

#include <functional>

// The white veil laid over the crossroads picture while a crossroads loads: it turns white, the
// load runs when it is fully white, and it clears again, in steps of 2 ms shown at most once a
// display refresh. Window messages, but not the student's input, run meanwhile.
class CrossFade : public QWidget {
    Q_OBJECT
public:
    explicit CrossFade(QWidget* parent);

    void run(const std::function<void()>& load);
    int alpha() const { return m_alpha; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void step(int alpha);
    // kSteps steps of 2 ms from `from` by `stride`, paced by the clock.
    void fade(int from, int stride);

    int m_alpha = 0;
};
