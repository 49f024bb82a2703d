#include "core/Globals.h"
#include "core/Log.h"
#include "core/MessageTranscript.h"
#include "support/FakeClock.h"
#include "support/TestEnvironment.h"

#include <QFile>

#include <gtest/gtest.h>

namespace {

// The command-line tools keep what each box would have shown: the user's lines as plain text,
// never the technical line, and every question counts as closed without a button.
TEST(MessageTranscriptTest, TakesDownWhatEachBoxShowsAndAnswersNothing) {
    MessageTranscript transcript;
    EXPECT_EQ(&messages(), &transcript);

    messages().vTShowMessage(nullptr, {"Errore di lettura.", "Riprovare più tardi.", "TClasse.Metodo - guasto"});
    messages().vTShowMessage(nullptr, {"Una riga sola"});
    EXPECT_EQ(messages().DialogQuery(nullptr, pmaOkNo, {"Titolo", "Procedere?", "TClasse.Domanda"}),
              MessageService::mrCancel);
    EXPECT_EQ(messages().DialogQuery(nullptr, pmaCenter, {"Solo titolo", "TClasse.Domanda"}), MessageService::mrCancel);
    EXPECT_EQ(messages().DialogScelta("Chiavetta", "<p>Reinserire la <b>chiavetta</b></p>", {{"Riprova", 4}}),
              MessageService::mrCancel);
    EXPECT_TRUE(messages().MessaggioAvviso(pmaCenter, "Attendere...", -4000, false).isNull());

    EXPECT_EQ(transcript.texts(),
              QStringList({"Errore di lettura.\nRiprovare più tardi.", "Una riga sola", "Procedere?", "Solo titolo",
                           "Reinserire la chiavetta", "Attendere..."}));
}

// A program that installed no service loses no message: it goes to the log, and a question
// counts as a box closed without a button.
TEST(MessageServiceTest, WithoutAServiceTheTextGoesToTheLog) {
    ResetGlobalsForTesting();
    TestFolder folder;
    ScopedFakeClock clock;
    ModoLogging = 1;
    MessageService* installed = &messages();
    setMessages(nullptr);

    const int answer = messages().DialogQuery(nullptr, pmaOkNo, {"Titolo", "Procedere?", "TClasse.Domanda"});
    setMessages(installed);

    EXPECT_EQ(answer, MessageService::mrCancel);
    QFile log(logwriter::logFileFor(clock.clock.now().date()));
    ASSERT_TRUE(log.open(QIODevice::ReadOnly));
    EXPECT_TRUE(log.readAll().contains("Titolo - Procedere? - TClasse.Domanda"));
    ResetGlobalsForTesting();
}

} // namespace
