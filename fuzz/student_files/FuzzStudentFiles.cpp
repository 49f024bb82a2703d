// Any bytes as a stick student's "Allievo.dat" or a home installation's "Home.dat": read into the
// student's values or refused with a log line, never a failure. Both readings take the file whole,
// so the input goes to them as bytes.
#include "../FuzzSupport.h"

#include "core/Globals.h"
#include "core/Log.h"
#include "core/StudentSession.h"
#include "settings/Opzioni.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const bool quiet = [] {
        ModoLogging = 0;
        return true;
    }();
    (void)quiet;
    const QByteArray bytes = fuzzBytes(data, size);
    QString code, surname, name, category, line3, line10, line11;
    int language = 0;
    int questions = 0;
    TTopicSet topics;
    Opzioni.readStickStudent(bytes, code, surname, name, category, language, topics, questions, line3, line10, line11);
    if (language < 0 || language > LiNoAudio)
        std::abort(); // the language indexes tables
    std::optional<QString> schoolName, schoolCode;
    Opzioni.readHomeStudent(bytes, code, surname, name, schoolName, schoolCode);
    const TInfoCustomAllievo& student = studentSession().InfoCustomAllievo;
    if (student.ModalitaQuiz < 0 || student.ModalitaQuiz > mqCapB || student.LinguaTxtDom < 0 ||
        student.LinguaTxtDom > LiNoAudio)
        std::abort();
    return 0;
}
