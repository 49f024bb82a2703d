/*
 * Defines the program's single shared rkUpdate, which starts in state sdDafare.
 */
#include "admin/Update.h"

TrkUpdate rkUpdate(sdDafare);
