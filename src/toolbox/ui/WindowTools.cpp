/*
 * Defines the one WindowTools object that the header declares extern.
 */
#include "toolbox/ui/WindowTools.h"

WindowTools windowTools;
