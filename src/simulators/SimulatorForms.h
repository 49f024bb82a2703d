#pragma once

// Registers the exam windows of the licence classes.
void registerSimulatorForms();
