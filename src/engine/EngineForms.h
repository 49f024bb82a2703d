#pragma once

// Registers the engine's long-lived windows and what the login window asks of the quiz form.
void registerEngineForms();
