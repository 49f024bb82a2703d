#pragma once

#include <array>
#include <cstdint>

// The kinds of question a student's stick carries, in this order everywhere (capacity bar,
// assignment, panels); ksNone: no kind chosen; ksCustom: the presets panel; ksLettura: the
// stick-reading panel.
enum TKeySeq : int { ksNormali, ksDifficili, ksDubbie, ksErrori, ksEsame, ksNone, ksCustom, ksLettura };
inline constexpr int kNumKeyKinds = ksEsame + 1;

// The long operation running in the stick window; koAbort once the teacher asked to stop it.
enum TKeyOpe : int { koNone, koRead, koWrite, koAbort };

// Questions of one kind to write and their topics (bit n = topic n, 1..31; empty: all, mixed).
struct TRecDomkeySeq {
    int32_t NumeroDomande = 0;
    uint32_t SetArgomentiCk = 0;
};
using TArrDomkeySeq = std::array<TRecDomkeySeq, kNumKeyKinds>;

// What goes onto a stick besides the questions: bit 1 Italian audio, bits 2 and 3 photos and
// textbook (always together).
namespace contenuti_key {
inline constexpr uint8_t Audio = 2;
inline constexpr uint8_t LibroFoto = 4 | 8;
inline constexpr uint8_t Iniziali = LibroFoto;

inline bool audio(uint8_t contenuti) {
    return contenuti & Audio;
}
inline bool libroFoto(uint8_t contenuti) {
    return contenuti & LibroFoto;
}
// Audio never goes onto a stick without photos and textbook.
inline uint8_t conAudio(uint8_t contenuti, bool on) {
    return on ? static_cast<uint8_t>(contenuti | Audio | LibroFoto)
              : static_cast<uint8_t>((contenuti & ~Audio) | LibroFoto);
}
inline uint8_t conLibroFoto(uint8_t contenuti, bool on) {
    return on ? static_cast<uint8_t>(contenuti | LibroFoto) : static_cast<uint8_t>(contenuti & ~(Audio | LibroFoto));
}
} // namespace contenuti_key
