#pragma once

// The quiz form opens the textbook on a page; the quiz form must be made.
void linkTextbookToQuizForm();
