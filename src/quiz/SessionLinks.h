#pragma once

class QuizSession;

// Lends the quiz session to the shell: the students list builds new students' archives with it,
// and the login loads masters and textbook and opens a student's files through it. The login's
// loading routine becomes the session's own for every change of quiz mode. Until unlinked, the
// session must outlive the links.
void linkSessionToLogin(QuizSession& session);
void unlinkSessionFromLogin();
