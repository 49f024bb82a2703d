// Loaded with LD_PRELOAD into a writer under test. Every call that changes a file under the folder
// named by VT_POWERCUT_ROOT is passed on and, once it succeeded, appended to the log named by
// VT_POWERCUT_LOG, in the order the calls happened (one lock around call and record). A writer
// reports what it has done with vt_powercut_mark(), found with dlsym, so that the replayer knows
// what must survive a cut after that point.
#include "OperationRecord.h"

#include <cerrno>
#include <climits>
#include <cstdarg>
#include <cstdlib>
#include <cstring>
#include <dlfcn.h>
#include <fcntl.h>
#include <mutex>
#include <string>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/uio.h>
#include <unistd.h>
#include <vector>

using powercut::Operation;

namespace {

// Size of the watched table; a descriptor numbered 65536 or above is never marked as watched.
constexpr int kMaxDescriptors = 65536;

struct Recorder {
    bool active = false;
    int log = -1;
    std::string root; // without the trailing "/"
    // Not recursive: record() and append() run with it already held and must not take it again.
    std::mutex lock;
    // Indexed by descriptor number: true from an open under the root, or from a duplicate of such
    // a descriptor, until its close. Changed only with the lock held.
    bool watched[kMaxDescriptors] = {};
};

// Built on first use and never deleted, so calls made while the program's static objects are being
// destroyed still find it. If a variable is unset, the root does not resolve or the log cannot be
// opened, active stays false and the wrappers only pass calls on.
Recorder& recorder() {
    static Recorder* instance = [] {
        auto* r = new Recorder;
        const char* root = std::getenv("VT_POWERCUT_ROOT");
        const char* log = std::getenv("VT_POWERCUT_LOG");
        char resolved[PATH_MAX];
        if (root && log && ::realpath(root, resolved)) {
            r->root = resolved;
            // Goes straight to the kernel: plain open() is this library's own wrapper, which would
            // call recorder() again while its static is still being initialised. O_APPEND puts
            // each record at the log's end.
            r->log = int(::syscall(SYS_openat, AT_FDCWD, log, O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0600));
            r->active = r->log >= 0;
        }
        return r;
    }();
    return *instance;
}

// RTLD_NEXT finds the definition that comes after this library, normally the C library's. Calling
// the function by its plain name would come back into the wrapper. F must match the signature
// exactly, as nothing checks the cast.
template <typename F> F real(const char* name) {
    return reinterpret_cast<F>(::dlsym(RTLD_NEXT, name));
}

// "." and ".." and repeated "/" taken out, without asking the disk: the name may not exist yet.
std::string normalized(const std::string& path) {
    std::vector<std::string> parts;
    std::size_t start = 0;
    // The bound includes path.size(), so an empty last part ends the loop cleanly.
    // "/a/./b/../c//d" gives the parts a, c, d and returns "/a/c/d"; a ".." with nothing left to
    // remove is dropped, as at the root of a disk.
    while (start <= path.size()) {
        const std::size_t end = std::min(path.find('/', start), path.size());
        const std::string part = path.substr(start, end - start);
        if (part == "..") {
            if (!parts.empty())
                parts.pop_back();
        } else if (!part.empty() && part != ".") {
            parts.push_back(part);
        }
        start = end + 1;
    }
    std::string out;
    for (const std::string& part : parts)
        out += "/" + part;
    return out.empty() ? "/" : out;
}

// The absolute path of the folder a relative name starts from. For an open descriptor it is read
// from the link that /proc keeps for it; readlink adds no terminating zero, so the string is built
// from the returned length.
std::string folderOf(int dirfd) {
    char buffer[PATH_MAX];
    if (dirfd == AT_FDCWD)
        return ::getcwd(buffer, sizeof buffer) ? buffer : "";
    const std::string link = "/proc/self/fd/" + std::to_string(dirfd);
    const ssize_t n = ::readlink(link.c_str(), buffer, sizeof buffer - 1);
    return n > 0 ? std::string(buffer, std::size_t(n)) : "";
}

// The path under the watched folder ("" for the folder itself), or false when outside it.
bool watchedPath(int dirfd, const char* path, std::string* relative) {
    Recorder& r = recorder();
    if (!r.active || !path)
        return false;
    // An absolute path ignores dirfd, as the *at calls themselves do.
    const std::string full = normalized(path[0] == '/' ? std::string(path) : folderOf(dirfd) + "/" + path);
    if (full == r.root) {
        *relative = "";
        return true;
    }
    // The "/" is part of the comparison, so with root "/tmp/disk" the path "/tmp/disk2/a" is
    // outside, while "/tmp/disk/Schede/a" gives "Schede/a".
    if (full.compare(0, r.root.size() + 1, r.root + "/") != 0)
        return false;
    *relative = full.substr(r.root.size() + 1);
    return true;
}

// The range is tested before the table is read, so -1 and large numbers simply count as not
// watched.
bool watchedDescriptor(int fd) {
    Recorder& r = recorder();
    return r.active && fd >= 0 && fd < kMaxDescriptors && r.watched[fd];
}

// Writes one record: the header, then path, other and data with no separators, their lengths being
// in the header. A rename of "a.tmp" to "a" takes 48 + 5 + 1 = 54 bytes. `data` may be null only
// when `length` is 0.
void append(Operation operation, int fd, int flags, std::int64_t offset, const std::string& path,
            const std::string& other, const void* data, std::size_t length) {
    std::int64_t time = 0;
    struct stat info {};
    // Read after the call, so this is the time the call left on the file: 2 s and 5 ns become
    // 2000000005. Records without a descriptor, and closes, carry 0.
    if (fd >= 0 && operation != Operation::Close && ::fstat(fd, &info) == 0)
        time = std::int64_t(info.st_mtim.tv_sec) * 1000000000 + info.st_mtim.tv_nsec;
    powercut::RecordHeader header{
        operation, fd, flags, 0, offset, time, std::uint32_t(path.size()), std::uint32_t(other.size()), length};
    std::string record(reinterpret_cast<const char*>(&header), sizeof header);
    record += path;
    record += other;
    record.append(static_cast<const char*>(data), length);
    const char* next = record.data();
    std::size_t left = record.size();
    // The kernel may take only part of the record, so the rest is sent until nothing is left. The
    // raw call keeps the log's own writes out of the write() wrapper below.
    while (left > 0) {
        const long n = ::syscall(SYS_write, recorder().log, next, left);
        if (n <= 0 && errno != EINTR)
            std::abort(); // a log with a hole would rebuild states that never were
        if (n > 0) {
            next += n;
            left -= std::size_t(n);
        }
    }
}

// Shorthand for append() with defaults for the fields an operation does not use. The caller holds
// the lock, so that the record follows its call with no other locked call between them.
void record(Operation operation, int fd = -1, int flags = 0, std::int64_t offset = 0, const std::string& path = {},
            const std::string& other = {}, const void* data = nullptr, std::size_t length = 0) {
    append(operation, fd, flags, offset, path, other, data, length);
}

// Shared by the open wrappers. Only a name under the root takes the lock; the descriptor is then
// marked and its path logged, which later records refer to by number alone. Folders opened there
// are marked too, so an fsync of a folder is also recorded.
template <typename Call> int openWatched(int dirfd, const char* path, int flags, Call call) {
    std::string relative;
    if (!watchedPath(dirfd, path, &relative))
        return call();
    Recorder& r = recorder();
    std::lock_guard<std::mutex> guard(r.lock);
    const int fd = call();
    if (fd >= 0 && fd < kMaxDescriptors) {
        r.watched[fd] = true;
        // A file opened this way has no name, and `path` is only the folder it is made in, so it
        // is logged as unsupported. The 9 is the length of the text.
        if ((flags & __O_TMPFILE) == __O_TMPFILE)
            record(Operation::Unsupported, fd, 0, 0, relative, {}, "O_TMPFILE", 9);
        else
            record(Operation::Open, fd, flags, 0, relative);
    }
    return fd;
}

// The mode an open passes only when it may create the file.
#define VT_MODE_OF(flags)                                                                                              \
    mode_t mode = 0;                                                                                                   \
    if (((flags)&O_CREAT) || ((flags)&__O_TMPFILE) == __O_TMPFILE) {                                                   \
        va_list args;                                                                                                  \
        va_start(args, flags);                                                                                         \
        mode = mode_t(va_arg(args, int));                                                                              \
        va_end(args);                                                                                                  \
    }

// Calls on a watched descriptor: the call and its record under the lock.
template <typename Call, typename Record> auto onDescriptor(int fd, Call call, Record then) -> decltype(call()) {
    if (!watchedDescriptor(fd))
        return call();
    std::lock_guard<std::mutex> guard(recorder().lock);
    // The result is a byte count, a new descriptor or 0, so 0 and above means success. A failed
    // call returns -1 and leaves no record.
    const auto result = call();
    if (result >= 0)
        then(result);
    return result;
}

// Calls on one or two names.
template <typename Call>
int onNames(int dirfd, const char* path, int otherDirfd, const char* other, Operation operation, int flags, Call call) {
    // Both names are resolved before the call. With one name, `other` is null and `second` stays
    // false. With two, the record depends on which lie under the root: both give the operation
    // itself, a rename out of the root gives an Unlink, and a rename from outside or a link with
    // one end outside gives Unsupported with the inner name.
    std::string relative;
    std::string otherRelative;
    const bool first = watchedPath(dirfd, path, &relative);
    const bool second = other && watchedPath(otherDirfd, other, &otherRelative);
    if (!first && !second)
        return call();
    std::lock_guard<std::mutex> guard(recorder().lock);
    const int result = call();
    if (result != 0)
        return result;
    if (!other)
        record(operation, -1, flags, 0, relative);
    else if (first && second)
        record(operation, -1, flags, 0, relative, otherRelative);
    else if (first && operation == Operation::Rename)
        record(Operation::Unlink, -1, 0, 0, relative); // moved out of the watched folder
    else
        record(Operation::Unsupported, -1, 0, 0, second ? otherRelative : relative, {}, "from outside", 12);
    return result;
}

// Carries no path: the file is known by the descriptor number from its earlier Open or Duplicate
// record.
void recordWrite(int fd, std::int64_t offset, const void* data, std::size_t length) {
    record(Operation::Write, fd, 0, offset, {}, {}, data, length);
}

// Where a write began, worked out from the position after it: 300 bytes that end at 1300 began at
// 1000. Asking afterwards is also right for O_APPEND, where the position before the call is not
// where the bytes go.
std::int64_t positionAfter(int fd, std::size_t written) {
    return std::int64_t(::lseek(fd, 0, SEEK_CUR)) - std::int64_t(written);
}

} // namespace

extern "C" {

// Unmangled by the extern "C" block, so that dlsym finds it under this name. Taking the lock puts
// the mark after the records of calls already finished. `text` must not be null.
void vt_powercut_mark(const char* text) {
    if (!recorder().active)
        return;
    std::lock_guard<std::mutex> guard(recorder().lock);
    record(Operation::Mark, -1, 0, 0, {}, {}, text, std::strlen(text));
}

// The mode is passed on even when it was not read and is 0; the kernel ignores it unless a file
// may be created.
int open(const char* path, int flags, ...) {
    VT_MODE_OF(flags);
    return openWatched(AT_FDCWD, path, flags,
                       [&] { return real<int (*)(const char*, int, ...)>("open")(path, flags, mode); });
}

// A name of its own in the C library, used by programs built for large files, so it needs its own
// wrapper.
int open64(const char* path, int flags, ...) {
    VT_MODE_OF(flags);
    return openWatched(AT_FDCWD, path, flags,
                       [&] { return real<int (*)(const char*, int, ...)>("open64")(path, flags, mode); });
}

// dirfd goes to the path check as well, since a relative name starts from that folder and not from
// the working one.
int openat(int dirfd, const char* path, int flags, ...) {
    VT_MODE_OF(flags);
    return openWatched(dirfd, path, flags,
                       [&] { return real<int (*)(int, const char*, int, ...)>("openat")(dirfd, path, flags, mode); });
}

int openat64(int dirfd, const char* path, int flags, ...) {
    VT_MODE_OF(flags);
    return openWatched(dirfd, path, flags,
                       [&] { return real<int (*)(int, const char*, int, ...)>("openat64")(dirfd, path, flags, mode); });
}

// Entry points glibc uses in fortified builds when an open has no mode argument. Each goes through
// the wrapper of the plain name, so the open is recorded once.
int __open_2(const char* path, int flags) {
    return open(path, flags);
}
int __open64_2(const char* path, int flags) {
    return open64(path, flags);
}
int __openat_2(int dirfd, const char* path, int flags) {
    return openat(dirfd, path, flags);
}
int __openat64_2(int dirfd, const char* path, int flags) {
    return openat64(dirfd, path, flags);
}
// Equal to an open with these three flags, and logged as one, so the record shows the file was
// emptied.
int creat(const char* path, mode_t mode) {
    return open(path, O_WRONLY | O_CREAT | O_TRUNC, mode);
}
int creat64(const char* path, mode_t mode) {
    return open64(path, O_WRONLY | O_CREAT | O_TRUNC, mode);
}

// Logs the n bytes the kernel took, not the length asked for: a write of 4096 that returns 100 is
// recorded with 100 bytes.
ssize_t write(int fd, const void* data, size_t length) {
    return onDescriptor(
        fd, [&] { return real<ssize_t (*)(int, const void*, size_t)>("write")(fd, data, length); },
        [&](ssize_t n) { recordWrite(fd, positionAfter(fd, std::size_t(n)), data, std::size_t(n)); });
}

// The offset is the caller's own; pwrite does not move the file position, so positionAfter() would
// give a wrong place here.
ssize_t pwrite(int fd, const void* data, size_t length, off_t offset) {
    return onDescriptor(
        fd, [&] { return real<ssize_t (*)(int, const void*, size_t, off_t)>("pwrite")(fd, data, length, offset); },
        [&](ssize_t n) { recordWrite(fd, offset, data, std::size_t(n)); });
}

ssize_t pwrite64(int fd, const void* data, size_t length, off64_t offset) {
    return onDescriptor(
        fd, [&] { return real<ssize_t (*)(int, const void*, size_t, off64_t)>("pwrite64")(fd, data, length, offset); },
        [&](ssize_t n) { recordWrite(fd, offset, data, std::size_t(n)); });
}

// Joins the pieces up to the bytes really written: pieces of 10 and 20 with 15 written give the
// first whole and 5 bytes of the second.
static std::string gathered(const struct iovec* pieces, int count, std::size_t length) {
    std::string bytes;
    for (int i = 0; i < count && bytes.size() < length; ++i)
        bytes.append(static_cast<const char*>(pieces[i].iov_base), std::min(pieces[i].iov_len, length - bytes.size()));
    return bytes;
}

// Logged as one Write, since the pieces land one after another from a single position.
ssize_t writev(int fd, const struct iovec* pieces, int count) {
    return onDescriptor(
        fd, [&] { return real<ssize_t (*)(int, const struct iovec*, int)>("writev")(fd, pieces, count); },
        [&](ssize_t n) {
            const std::string bytes = gathered(pieces, count, std::size_t(n));
            recordWrite(fd, positionAfter(fd, bytes.size()), bytes.data(), bytes.size());
        });
}

// As writev, but at the offset given, the file position staying where it was.
ssize_t pwritev(int fd, const struct iovec* pieces, int count, off_t offset) {
    return onDescriptor(
        fd,
        [&] { return real<ssize_t (*)(int, const struct iovec*, int, off_t)>("pwritev")(fd, pieces, count, offset); },
        [&](ssize_t n) {
            const std::string bytes = gathered(pieces, count, std::size_t(n));
            recordWrite(fd, offset, bytes.data(), bytes.size());
        });
}

// The new length travels in the record's offset field, whether the file shrinks or grows.
int ftruncate(int fd, off_t length) {
    return onDescriptor(
        fd, [&] { return real<int (*)(int, off_t)>("ftruncate")(fd, length); },
        [&](int) { record(Operation::Truncate, fd, 0, length); });
}

int ftruncate64(int fd, off64_t length) {
    return onDescriptor(
        fd, [&] { return real<int (*)(int, off64_t)>("ftruncate64")(fd, length); },
        [&](int) { record(Operation::Truncate, fd, 0, length); });
}

int fsync(int fd) {
    return onDescriptor(
        fd, [&] { return real<int (*)(int)>("fsync")(fd); }, [&](int) { record(Operation::Sync, fd); });
}

// Logged just as fsync is, so the log does not tell the two apart.
int fdatasync(int fd) {
    return onDescriptor(
        fd, [&] { return real<int (*)(int)>("fdatasync")(fd); }, [&](int) { record(Operation::Sync, fd); });
}

// Acts on a whole file system, so it is recorded whichever descriptor it is given, watched or not.
int syncfs(int fd) {
    if (!recorder().active)
        return real<int (*)(int)>("syncfs")(fd);
    std::lock_guard<std::mutex> guard(recorder().lock);
    const int result = real<int (*)(int)>("syncfs")(fd);
    if (result == 0)
        record(Operation::SyncAll);
    return result;
}

void sync() {
    real<void (*)()>("sync")();
    if (recorder().active) {
        std::lock_guard<std::mutex> guard(recorder().lock);
        record(Operation::SyncAll);
    }
}

int close(int fd) {
    if (!watchedDescriptor(fd))
        return real<int (*)(int)>("close")(fd);
    std::lock_guard<std::mutex> guard(recorder().lock);
    // Unmarked and logged before the real close: once the number is free, another thread's open
    // may get it at once, and a late change here would then hit the wrong file.
    recorder().watched[fd] = false;
    record(Operation::Close, fd);
    return real<int (*)(int)>("close")(fd);
}

// Marks the new number and logs the pair: dup(5) returning 8 gives fd 8 and offset 5. Runs inside
// onDescriptor, with the lock held.
static int duplicated(int old, int result) {
    if (result >= 0 && result < kMaxDescriptors) {
        recorder().watched[result] = true;
        record(Operation::Duplicate, result, 0, old);
    }
    return result;
}

int dup(int old) {
    return onDescriptor(
        old, [&] { return real<int (*)(int)>("dup")(old); }, [&](int fd) { duplicated(old, fd); });
}

int dup2(int old, int fd) {
    // dup2 closes `fd` silently before reusing it. If it was watched and `old` is not, no
    // Duplicate record would follow, so the close is made and logged here. It must come before
    // onDescriptor, because close() takes the same lock.
    if (watchedDescriptor(fd) && !watchedDescriptor(old))
        close(fd);
    return onDescriptor(
        old, [&] { return real<int (*)(int, int)>("dup2")(old, fd); }, [&](int n) { duplicated(old, n); });
}

// Follows dup2; the flags reach the real call but not the record.
int dup3(int old, int fd, int flags) {
    if (watchedDescriptor(fd) && !watchedDescriptor(old))
        close(fd);
    return onDescriptor(
        old, [&] { return real<int (*)(int, int, int)>("dup3")(old, fd, flags); }, [&](int n) { duplicated(old, n); });
}

// The times asked for are not logged; append() reads the file's resulting modification time, which
// also covers a null `times`, meaning now.
int futimens(int fd, const struct timespec times[2]) {
    return onDescriptor(
        fd, [&] { return real<int (*)(int, const struct timespec*)>("futimens")(fd, times); },
        [&](int) { record(Operation::Touch, fd); });
}

int rename(const char* from, const char* to) {
    return onNames(AT_FDCWD, from, AT_FDCWD, to, Operation::Rename, 0,
                   [&] { return real<int (*)(const char*, const char*)>("rename")(from, to); });
}

// Each name is resolved against its own folder descriptor, so one may be under the root and the
// other not.
int renameat(int fromDir, const char* from, int toDir, const char* to) {
    return onNames(fromDir, from, toDir, to, Operation::Rename, 0, [&] {
        return real<int (*)(int, const char*, int, const char*)>("renameat")(fromDir, from, toDir, to);
    });
}

// The flags are recorded because they change the meaning: with RENAME_EXCHANGE the two names swap
// and neither disappears.
int renameat2(int fromDir, const char* from, int toDir, const char* to, unsigned flags) {
    return onNames(fromDir, from, toDir, to, Operation::Rename, int(flags), [&] {
        return real<int (*)(int, const char*, int, const char*, unsigned)>("renameat2")(fromDir, from, toDir, to,
                                                                                        flags);
    });
}

int link(const char* from, const char* to) {
    return onNames(AT_FDCWD, from, AT_FDCWD, to, Operation::Link, 0,
                   [&] { return real<int (*)(const char*, const char*)>("link")(from, to); });
}

int linkat(int fromDir, const char* from, int toDir, const char* to, int flags) {
    if (flags & AT_EMPTY_PATH)
        from = "/proc/self/fd/unnamed"; // never watched: recorded as made from outside
    return onNames(fromDir, from, toDir, to, Operation::Link, 0, [&] {
        return real<int (*)(int, const char*, int, const char*, int)>("linkat")(fromDir, from, toDir, to, flags);
    });
}

// The null second name tells onNames that this operation has only one.
int unlink(const char* path) {
    return onNames(AT_FDCWD, path, AT_FDCWD, nullptr, Operation::Unlink, 0,
                   [&] { return real<int (*)(const char*)>("unlink")(path); });
}

// One call for two operations: AT_REMOVEDIR makes it an rmdir, so the record type is picked from
// the flag.
int unlinkat(int dirfd, const char* path, int flags) {
    return onNames(dirfd, path, AT_FDCWD, nullptr, (flags & AT_REMOVEDIR) ? Operation::RemoveFolder : Operation::Unlink,
                   0, [&] { return real<int (*)(int, const char*, int)>("unlinkat")(dirfd, path, flags); });
}

int rmdir(const char* path) {
    return onNames(AT_FDCWD, path, AT_FDCWD, nullptr, Operation::RemoveFolder, 0,
                   [&] { return real<int (*)(const char*)>("rmdir")(path); });
}

// The mode is passed on but not recorded.
int mkdir(const char* path, mode_t mode) {
    return onNames(AT_FDCWD, path, AT_FDCWD, nullptr, Operation::MakeFolder, 0,
                   [&] { return real<int (*)(const char*, mode_t)>("mkdir")(path, mode); });
}

int mkdirat(int dirfd, const char* path, mode_t mode) {
    return onNames(dirfd, path, AT_FDCWD, nullptr, Operation::MakeFolder, 0,
                   [&] { return real<int (*)(int, const char*, mode_t)>("mkdirat")(dirfd, path, mode); });
}

// Reads a variable called `out` from the function that uses it, so the target descriptor must have
// that name. The record is written before the call, whatever its result, and the call still goes
// ahead. Only the target counts, because reading from a watched file changes nothing in it.
#define VT_REFUSED_COPY(name, ...)                                                                                     \
    do {                                                                                                               \
        if (watchedDescriptor(out)) {                                                                                  \
            std::lock_guard<std::mutex> guard(recorder().lock);                                                        \
            record(Operation::Unsupported, out, 0, 0, {}, {}, name, std::strlen(name));                                \
        }                                                                                                              \
    } while (false)

ssize_t copy_file_range(int in, off64_t* inOffset, int out, off64_t* outOffset, size_t length, unsigned flags) {
    VT_REFUSED_COPY("copy_file_range");
    return real<ssize_t (*)(int, off64_t*, int, off64_t*, size_t, unsigned)>("copy_file_range")(
        in, inOffset, out, outOffset, length, flags);
}

// Here the target comes first, the reverse of copy_file_range.
ssize_t sendfile(int out, int in, off_t* offset, size_t count) {
    VT_REFUSED_COPY("sendfile");
    return real<ssize_t (*)(int, int, off_t*, size_t)>("sendfile")(out, in, offset, count);
}

ssize_t sendfile64(int out, int in, off64_t* offset, size_t count) {
    VT_REFUSED_COPY("sendfile64");
    return real<ssize_t (*)(int, int, off64_t*, size_t)>("sendfile64")(out, in, offset, count);
}

} // extern "C"
