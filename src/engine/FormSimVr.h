#pragma once

#include "engine/QuizSession.h"
#include "shell/GlobalForm.h"

class QPushButton;
class TFormSimVr;
extern TFormSimVr* FormSimVr;

// The quiz form: practice sequences, corrections and the road to the exam windows. It owns the
// question bank and the logged-in student's files (Session()).
class TFormSimVr : public TGlobalForm<TFormSimVr> {
    Q_OBJECT
public:
    TFormSimVr();

    QuizSession& Session() { return m_session; }

    QPushButton* MenuGenerale = nullptr;
    QPushButton* MenuOrdinamento = nullptr;

    // A click anywhere releases a comment that is being read; none is read yet.
    void ClickUnlockCommento() {}

private:
    QuizSession m_session;
};
