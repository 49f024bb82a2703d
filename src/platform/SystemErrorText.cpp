/*
 * Turns errno values into text for the user and tells which ones mean an unreachable server.
 * systemErrorText() tries its sources in order: the fixed answer for 0, the Italian table, the
 * system's description, and last the bare number. The two functions keep separate lists, so a code
 * added to one is not known to the other.
 */
#include "platform/SystemErrorText.h"

#include <cerrno>
#include <cstring>

namespace platform {

namespace {

// The texts are UTF-8 with accented letters, so the caller must decode them as such. nullptr means
// the table has no text and sends systemErrorText() on to the system's own.
const char* italianText(int code) {
    switch (code) {
    case ENOSPC:
        return "spazio su disco esaurito";
    case EDQUOT:
        return "spazio su disco concesso all'utente esaurito";
    case EACCES:
    case EPERM:
        return "permesso negato";
    case EROFS:
        return "disco in sola lettura";
    case EIO:
        return "errore di lettura o scrittura sul disco";
    case ENOENT:
        return "file o cartella inesistente";
    case ENOTDIR:
        return "una parte del percorso non è una cartella";
    case EISDIR:
        return "è una cartella";
    case ELOOP:
        return "collegamento simbolico non ammesso nel percorso";
    case EMFILE:
        return "troppi file aperti dal programma";
    case ENFILE:
        return "troppi file aperti nel sistema";
    case ENAMETOOLONG:
        return "nome del file troppo lungo";
    case EFBIG:
        return "file troppo grande";
    case EEXIST:
        return "il file esiste già";
    case ENOTEMPTY:
        return "cartella non vuota";
    case EBUSY:
    case ETXTBSY:
        return "file o dispositivo in uso";
    case EXDEV:
        return "origine e destinazione su dischi diversi";
    case ENOMEM:
        return "memoria insufficiente";
    case ENXIO:
    case ENODEV:
        return "dispositivo non presente";
    case ESTALE:
        return "file non più disponibile nella cartella condivisa";
    case ENOLCK:
        return "blocco dei file non disponibile";
    case ETIMEDOUT:
        return "tempo di attesa della rete scaduto";
    case EHOSTUNREACH:
    case EHOSTDOWN:
        return "computer non raggiungibile";
    case ENETUNREACH:
    case ENETDOWN:
        return "rete non raggiungibile";
    case ENOTCONN:
        return "connessione non attiva";
    case ECONNRESET:
    case ECONNABORTED:
    case EPIPE:
        return "connessione interrotta";
    case ECONNREFUSED:
        return "connessione rifiutata";
    default:
        return nullptr;
    }
}

} // namespace

// Codes such as ENOENT or EACCES give false, being answers about the file itself. EIO is also what
// a failing local disk gives, so true points to a server only for a path on a network file system.
bool isServerUnreachableError(int errnoValue) {
    switch (errnoValue) {
    case EIO:
    case ENOTCONN:
    case ETIMEDOUT:
    case EHOSTDOWN:
    case EHOSTUNREACH:
    case ENETDOWN:
    case ENETUNREACH:
    case ECONNABORTED:
    case ECONNRESET:
    case ECONNREFUSED:
    case ESTALE:
        return true;
    default:
        return false;
    }
}

QString systemErrorText(int errnoValue) {
    if (errnoValue == 0)
        return QStringLiteral("motivo non indicato dal sistema");
    if (const char* text = italianText(errnoValue))
        return QString::fromUtf8(text);
    // The system's own words, in its language; only a code it does not know gets ours.
    if (::strerrordesc_np(errnoValue) == nullptr)
        return QStringLiteral("errore di sistema n. %1").arg(errnoValue);
    char buffer[256];
    // This strerror_r is the GNU one: it returns the text, which may be a constant string and not
    // lie in the buffer at all. The returned pointer is therefore what counts, and it is copied
    // into the QString before the buffer goes.
    return QString::fromLocal8Bit(::strerror_r(errnoValue, buffer, sizeof buffer));
}

} // namespace platform
