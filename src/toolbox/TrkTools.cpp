/*
 * Defines the single toolbox object that TrkTools.h declares as extern.
 */
#include "toolbox/TrkTools.h"

TrkTools rkTools;
