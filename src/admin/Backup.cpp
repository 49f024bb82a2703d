/*
 * Defines the one shared backup state, which starts at bsNull.
 */
#include "admin/Backup.h"

TrkBackup rkBackup(bsNull);
