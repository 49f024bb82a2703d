#pragma once

// Tells the idle work about the results window.
void registerResultsForms();

// The quiz form and the main menu open the results window on the logged-in student's files; both
// must be made.
void linkResultsWindow();
