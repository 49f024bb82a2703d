#pragma once

#include "core/Vocabulary.h"

#include <QString>
#include <QStringList>

class QuizSession;

// The master fields that name the audio of a question.
struct TAudioQuestion {
    QString audio1; // spoken question, without extension
    QString audio2; // spoken comment, used when longer than 4 characters
    QString blocco;
    QString domanda;
};

// The files to try, in order, for a request: empty fName for the spoken question, "Commento" for
// the comment, else a named file in the language folder or the licence folder. Empty when the
// request plays nothing (no audio language, or no comment for the mode).
QStringList audioCandidates(TModalitaQuiz mode, const TAudioQuestion& question, const QString& fName,
                            TLinguaggioId lang);

// The quiz form's one audio channel for the question on screen (the master's current record).
class TQuestionAudio {
public:
    explicit TQuestionAudio(QuizSession& session) : m_session(session) {}

    // mpPlay: true when a stream started; mpStop: true when the stop ran; mpPause does nothing.
    // A missing file is silent. Without an audio engine nothing plays; an existing file is logged.
    bool AudioDomanda(TMplayCommand Command, const QString& fName, TLinguaggioId Lang);
    // A negative Value reads the volume; any other sets it, within 0..100, and gives 0. Without an
    // audio engine: 0.
    int SetQuizVolume(int Value);
    bool isPlaying();
    // Developer check of the numbered comment files: counts those present for every master question,
    // writes the missing ones into "_LogTestFilesAudioQuiz.txt" of the comments folder and shows the
    // counts. Returns the missing count, -1 when the check could not run.
    int TestFilesAudioQuiz();

private:
    QuizSession& m_session;
};
