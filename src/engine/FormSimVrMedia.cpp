/*
 * Gives collegaPulsantiMedia an empty body, so calling it does nothing.
 */
#include "engine/FormSimVr.h"

void TFormSimVr::collegaPulsantiMedia() {}
