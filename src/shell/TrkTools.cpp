/*
 * Defines `rkTools`, the one toolbox object with static storage duration.
 */
#include "shell/TrkTools.h"

TrkTools rkTools;
