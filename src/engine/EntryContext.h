#pragma once

#include "core/Vocabulary.h"

// The results window's EntryContext for the practice the student opens it from: 1 normal
// questions, 2 difficult ones, 0 doubtful or wrong ones, 3 anything else.
int EntryContextFor(TTipoSequenza tipoSequenza);
