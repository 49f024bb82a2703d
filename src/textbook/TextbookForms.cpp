/*
 * Points the quiz form's mostraLibro hook at ApriLibro, fetching the login form's book package at
 * each call.
 */
#include "textbook/TextbookForms.h"

#include "quiz/FormSimVr.h"
#include "shell/FormLogin.h"
#include "textbook/FormLibro.h"

void linkTextbookToQuizForm() {
    if (liveForm<TFormSimVr>())
        liveForm<TFormSimVr>()->hooks.mostraLibro = [](int pagina) {
            ApriLibro(liveForm<TFormLogin>() ? liveForm<TFormLogin>()->JfPkgLibro : nullptr, pagina);
        };
}
