#include "engine/RandomSource.h"

// Results run from 0 to bound - 1; bounds up to 1 give 0 without advancing the generator.
int SeededRandomSource::bounded(int bound) {
    return bound <= 1 ? 0 : static_cast<int>(m_generator.bounded(static_cast<quint32>(bound)));
}
