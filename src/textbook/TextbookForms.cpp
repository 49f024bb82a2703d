#include "textbook/TextbookForms.h"

#include "quiz/FormSimVr.h"
#include "shell/FormLogin.h"
#include "textbook/FormLibro.h"

void linkTextbookToQuizForm() {
    if (FormSimVr)
        FormSimVr->hooks.mostraLibro = [](int pagina) {
            ApriLibro(FormLogin ? FormLogin->JfPkgLibro : nullptr, pagina);
        };
}
