/*
 * Turns the option's text into a decision, shifting a valid number by 128 to fit one byte: " 6 "
 * gives 134.
 */
#include "toolbox/GammaSetting.h"

GammaDecision DecideGamma(const QString& optionWord, bool fromWindow) {
    if (fromWindow && optionWord == QLatin1String("Disabilitata"))
        return {};
    bool isNumber = false;
    const long long number = optionWord.trimmed().toLongLong(&isNumber);
    // Other text counts as 0, which becomes the neutral 128.
    const long long value = isNumber ? number : 0;
    if (value < -128 || value > 127)
        return {GammaDecision::Action::Disable, 0};
    return {GammaDecision::Action::Apply, static_cast<quint8>(value + 128)};
}
