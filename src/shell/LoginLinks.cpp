/*
 * Holds the program's one LoginLinks, its members empty until registered.
 */
#include "shell/LoginLinks.h"

LoginLinks& loginLinks() {
    static LoginLinks links;
    return links;
}
