#pragma once

// Registers the video window (made on first use), its floating display and its play/pause control.
void registerVideoForms();

// The quiz form plays its clips through the video window; the quiz form must be made.
void linkVideoToQuizForm();
