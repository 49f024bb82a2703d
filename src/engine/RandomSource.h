#pragma once

#include <QRandomGenerator>

// Where the question draws and the chapter shuffles take their chance from. The program seeds one
// generator per session; tests and vt-compose pass a fixed seed so that a sheet can be repeated.
class RandomSource {
public:
    virtual ~RandomSource() = default;
    // A uniform integer from 0 to bound - 1; 0 when bound is 1 or less.
    virtual int bounded(int bound) = 0;
};

// The same sequence for the same seed, on every run and machine.
class SeededRandomSource final : public RandomSource {
public:
    explicit SeededRandomSource(quint32 seed) : m_generator(seed) {}
    int bounded(int bound) override;

private:
    QRandomGenerator m_generator;
};
