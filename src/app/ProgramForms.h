#pragma once

// Registers every window of the program with the forms registry and links the windows of one
// feature to those of another: the program's whole cast, as main() starts it.
void registerProgramForms();
