#pragma once

#include "register/model/SituazioneAllievi.h"
#include "students/DettaglioAllievo.h"

#include <QString>

// Editing and inserting a student in the register, without the window: the values of the detail
// panel's fields, the state of its lists and "OK", and what "OK" and "Annulla" do.
class TModificaAllievo {
public:
    explicit TModificaAllievo(TSituazioneAllievi& situazione) : m_situa(situazione) {}

    DettaglioAllievo Campi; // the fields, as the panel shows them and as they are saved
    QString CatPatAtEntry;  // the category when the panel opened
    QString Caption;        // "Modifica allievo: 0003", "Inserimento nuovo allievo"
    bool LinguaQuizAttiva = true;
    bool LinguaAudioAttiva = true;

    // Opens the panel on the selected student (dtmEditing) or on a new one (dtmInsert); false, with
    // nothing changed, while another operation runs.
    bool Inizia(TDetailmode modo);
    // "OK": saves the student; the register goes back to its list, reloaded when the save worked,
    // in the error colours otherwise. The result of the save.
    bool Conferma();
    // "Annulla": back to the list without saving.
    void Annulla();

    // The lists a category imposes, as the category field is left.
    void CategoriaCambiata();

private:
    bool salvaModifica();
    void chiudi();

    TSituazioneAllievi& m_situa;
};
