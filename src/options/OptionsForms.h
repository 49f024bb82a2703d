#pragma once

// Registers the options window and tells the login window what the options window, the backups
// and the updates answer.
void registerOptionsForms();
