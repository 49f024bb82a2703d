/*
 * Provides a GStreamer source element that reads a clip from a local file, under a URI scheme of
 * its own. addressOf() packs the file's path and head bytes into an address, and setUri() unpacks
 * them into the element. start() then opens the file, fill() serves blocks at whatever offset is
 * asked, and stop() closes it. registerOnce() has to succeed before a pipeline can find the
 * element by its scheme.
 */
#include "ClipFileSource.h"

#include <QByteArray>
#include <QFile>
#include <QFileInfo>
#include <QUrlQuery>

#include <gst/base/gstbasesrc.h>
#include <gst/gst.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

constexpr char kScheme[] = "vantorigo-clip";
constexpr char kHeadItem[] = "head";
// Longer than any mask; a longer head in an address is refused.
constexpr int kMaxHead = 16;

// The parent must stay the first member: GObject and self() treat a pointer to either as a pointer
// to both. The two strings belong to the element and are released with g_free(). GObject zeroes
// the memory, so file is null and headLength is 0 until setUri() succeeds.
struct VtClipSrc {
    GstBaseSrc parent;
    gchar* uri;
    gchar* file;
    guint8 head[kMaxHead];
    guint headLength;
    int fd;
    guint64 size;
};

struct VtClipSrcClass {
    GstBaseSrcClass parentClass;
};

// Declared ahead because the macro below refers to it. The macro also defines
// vt_clip_src_get_type() and vt_clip_src_parent_class, and it expects the class_init and init
// functions under exactly these names.
void vt_clip_src_uri_handler_init(gpointer iface, gpointer data);

G_DEFINE_TYPE_WITH_CODE(VtClipSrc, vt_clip_src, GST_TYPE_BASE_SRC,
                        G_IMPLEMENT_INTERFACE(GST_TYPE_URI_HANDLER, vt_clip_src_uri_handler_init))

VtClipSrc* self(gpointer object) {
    return reinterpret_cast<VtClipSrc*>(object);
}

gboolean start(GstBaseSrc* base) {
    VtClipSrc* src = self(base);
    if (!src->file) {
        GST_ELEMENT_ERROR(src, RESOURCE, NOT_FOUND, ("nessun filmato indicato"), (nullptr));
        return FALSE;
    }
    // Not blocking: a special file in a clip's place must not hold the pipeline.
    src->fd = open(src->file, O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (src->fd < 0) {
        GST_ELEMENT_ERROR(src, RESOURCE, OPEN_READ, ("il filmato non si apre: %s", std::strerror(errno)), (nullptr));
        return FALSE;
    }
    struct stat status {};
    // The check is made on the open descriptor, not on the path, so it concerns the very file that
    // will be read.
    if (fstat(src->fd, &status) != 0 || !S_ISREG(status.st_mode)) {
        close(src->fd);
        src->fd = -1;
        GST_ELEMENT_ERROR(src, RESOURCE, OPEN_READ, ("il filmato non è un file"), (nullptr));
        return FALSE;
    }
    // Taken once for each start; getSize() and the end test in fill() go by this value even if the
    // file changes meanwhile.
    src->size = guint64(status.st_size);
    return TRUE;
}

gboolean stop(GstBaseSrc* base) {
    VtClipSrc* src = self(base);
    if (src->fd >= 0)
        close(src->fd);
    src->fd = -1;
    return TRUE;
}

gboolean getSize(GstBaseSrc* base, guint64* size) {
    *size = self(base)->size;
    return TRUE;
}

// Holds because fill() reads at an explicit offset and keeps no position between calls.
gboolean isSeekable(GstBaseSrc*) {
    return TRUE;
}

// Fills a buffer the base class has provided. Asked for 4096 bytes at offset 8192 of a 10000-byte
// file, the loop gets 1808, then 0 at the end of the file; the buffer is cut to 1808 and marked
// 8192 to 10000.
GstFlowReturn fill(GstBaseSrc* base, guint64 offset, guint length, GstBuffer* buffer) {
    VtClipSrc* src = self(base);
    if (offset >= src->size)
        return GST_FLOW_EOS;
    GstMapInfo map;
    if (!gst_buffer_map(buffer, &map, GST_MAP_WRITE)) {
        GST_ELEMENT_ERROR(src, RESOURCE, READ, ("memoria insufficiente per il filmato"), (nullptr));
        return GST_FLOW_ERROR;
    }
    const gsize wanted = std::min<gsize>(length, map.size);
    gsize done = 0;
    // pread() may deliver less than requested, so the loop goes on until the block is full or the
    // file ends. A call interrupted by a signal is simply repeated.
    while (done < wanted) {
        const ssize_t count = pread(src->fd, map.data + done, wanted - done, off_t(offset + done));
        if (count < 0 && errno == EINTR)
            continue;
        if (count < 0) {
            // Saved at once, since the calls that follow may overwrite errno.
            const int reason = errno;
            gst_buffer_unmap(buffer, &map);
            GST_ELEMENT_ERROR(src, RESOURCE, READ, ("lettura del filmato non riuscita: %s", std::strerror(reason)),
                              (nullptr));
            return GST_FLOW_ERROR;
        }
        if (count == 0)
            break;
        done += gsize(count);
    }
    // Gets the block's place in the file and only the bytes really read. It has to come before the
    // unmapping, after which the data pointer is no longer valid.
    platform::putHead(QByteArrayView(reinterpret_cast<const char*>(src->head), src->headLength), qint64(offset),
                      reinterpret_cast<char*>(map.data), qint64(done));
    gst_buffer_unmap(buffer, &map);
    // Reached when the file has become shorter since start(): the stream ends here instead of
    // passing on an empty buffer.
    if (done == 0)
        return GST_FLOW_EOS;
    // Without this the unread rest of the buffer would travel down the pipeline as clip data.
    gst_buffer_resize(buffer, 0, gssize(done));
    GST_BUFFER_OFFSET(buffer) = offset;
    GST_BUFFER_OFFSET_END(buffer) = offset + done;
    return GST_FLOW_OK;
}

// The parent's finalize comes last because it goes on to free the instance itself.
void finalize(GObject* object) {
    VtClipSrc* src = self(object);
    g_free(src->uri);
    g_free(src->file);
    G_OBJECT_CLASS(vt_clip_src_parent_class)->finalize(object);
}

void vt_clip_src_class_init(VtClipSrcClass* klass) {
    // GstBaseSrc creates its pad from the template called "src", so the name is fixed. Accepting
    // any caps leaves recognising the clip's format to the elements downstream.
    static GstStaticPadTemplate source = GST_STATIC_PAD_TEMPLATE("src", GST_PAD_SRC, GST_PAD_ALWAYS, GST_STATIC_CAPS_ANY);
    G_OBJECT_CLASS(klass)->finalize = finalize;
    GstElementClass* element = GST_ELEMENT_CLASS(klass);
    gst_element_class_set_static_metadata(element, "Vantorigo clip source", "Source/File",
                                          "Reads a stored clip from its file", "Vantorigo");
    gst_element_class_add_static_pad_template(element, &source);
    GstBaseSrcClass* base = GST_BASE_SRC_CLASS(klass);
    base->start = start;
    base->stop = stop;
    base->get_size = getSize;
    base->is_seekable = isSeekable;
    base->fill = fill;
}

void vt_clip_src_init(VtClipSrc* src) {
    // The zeroed memory would otherwise read as descriptor 0, a valid one, and stop() would close
    // it.
    src->fd = -1;
}

GstURIType uriType(GType) {
    return GST_URI_SRC;
}

const gchar* const* protocols(GType) {
    // The caller gets the array itself, so it must be static, and it must end with a null pointer.
    static const gchar* const names[] = {kScheme, nullptr};
    return names;
}

// Copied under the lock because setUri() may free the string meanwhile; the caller owns the copy.
gchar* getUri(GstURIHandler* handler) {
    VtClipSrc* src = self(handler);
    GST_OBJECT_LOCK(src);
    gchar* uri = g_strdup(src->uri);
    GST_OBJECT_UNLOCK(src);
    return uri;
}

// Parses the address first and touches the element only once everything is valid, so a refused
// address leaves the old one in place. In the query, head=0aff stands for the two bytes 0a and ff.
gboolean setUri(GstURIHandler* handler, const gchar* uri, GError** error) {
    VtClipSrc* src = self(handler);
    const QUrl address = QUrl::fromEncoded(QByteArray(uri), QUrl::StrictMode);
    const QByteArray file = QFile::encodeName(address.path(QUrl::FullyDecoded));
    const QByteArray head = QByteArray::fromHex(QUrlQuery(address).queryItemValue(kHeadItem).toLatin1());
    // The limit on the head also protects the copy into the fixed array further down.
    if (!address.isValid() || address.scheme() != QLatin1String(kScheme) || file.isEmpty() || head.size() > kMaxHead) {
        g_set_error(error, GST_URI_ERROR, GST_URI_ERROR_BAD_URI, "indirizzo di filmato non valido: %s", uri);
        return FALSE;
    }
    // The state is tested and the fields are replaced under one lock. Past READY the file may be
    // open and in use by fill(), so a new address is refused; the error is set after unlocking.
    GST_OBJECT_LOCK(src);
    const GstState state = GST_STATE(src);
    const bool idle = state == GST_STATE_NULL || state == GST_STATE_READY;
    if (idle) {
        g_free(src->uri);
        g_free(src->file);
        src->uri = g_strdup(uri);
        src->file = g_strdup(file.constData());
        std::memcpy(src->head, head.constData(), size_t(head.size()));
        src->headLength = guint(head.size());
    }
    GST_OBJECT_UNLOCK(src);
    if (!idle) {
        g_set_error(error, GST_URI_ERROR, GST_URI_ERROR_BAD_STATE, "il filmato è già aperto");
        return FALSE;
    }
    return TRUE;
}

void vt_clip_src_uri_handler_init(gpointer iface, gpointer) {
    auto* handler = static_cast<GstURIHandlerInterface*>(iface);
    handler->get_type = uriType;
    handler->get_protocols = protocols;
    handler->get_uri = getUri;
    handler->set_uri = setUri;
}

// Returns an empty string on success, otherwise the reason.
QString registration() {
    GError* failure = nullptr;
    if (!gst_init_check(nullptr, nullptr, &failure)) {
        const QString reason = QString::fromUtf8(failure ? failure->message : "");
        g_clear_error(&failure);
        return QStringLiteral("il sistema multimediale non si avvia (%1)").arg(reason);
    }
    // Above every other source of the scheme, though none should claim it.
    if (!gst_element_register(nullptr, "vantorigoclipsrc", GST_RANK_PRIMARY + 1, vt_clip_src_get_type()))
        return QStringLiteral("il lettore dei filmati non si registra");
    return {};
}

} // namespace

namespace clipfilesource {

bool registerOnce(QString& error) {
    // The static makes registration run once per process, even with several threads calling. A
    // failure is kept as well: later calls report the same reason without trying again.
    static const QString failure = registration();
    if (failure.isEmpty())
        return true;
    error = failure;
    return false;
}

// The path is made absolute so that it does not depend on the working directory when the element
// opens it. QUrl encodes special characters in it and setUri() decodes them; hex carries the
// head's raw bytes through the text unchanged. A head longer than kMaxHead is refused there.
QUrl addressOf(const platform::PlayableClip& clip) {
    QUrl address;
    address.setScheme(QLatin1String(kScheme));
    address.setHost(QLatin1String(""));
    address.setPath(QFileInfo(clip.file).absoluteFilePath());
    QUrlQuery query;
    query.addQueryItem(QLatin1String(kHeadItem), QString::fromLatin1(clip.head.toHex()));
    address.setQuery(query);
    return address;
}

} // namespace clipfilesource
