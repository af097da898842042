#include "platform/FileIO.h"

#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <cerrno>
#include <charconv>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "platform/Errors.h"

namespace orvik {

namespace {

FileFaultHook& Hook() {
    static FileFaultHook hook;
    return hook;
}

// The injected failure of a step, or 0.
int Fault(std::string_view step, const std::string& path) {
    const auto& hook = Hook();
    return hook ? hook(step, path) : 0;
}

// One step of a write: the injected failure, else the call; throws with the error number when
// either fails. The hook and the call are one, so a step left out is a step the hook never sees.
template <typename Call>
void Step(std::string_view step, const std::string& path, Call call) {
    if (int fault = Fault(step, path)) throw InOutError(fault);
    if (int error = call()) throw InOutError(error);
}

int ErrorOf(int result) { return result == 0 ? 0 : errno; }

class Descriptor {
public:
    explicit Descriptor(int fd = -1) : fd_(fd) {}
    ~Descriptor() { Close(); }
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;
    int Get() const { return fd_; }
    int Release() { return std::exchange(fd_, -1); }
    int Close() {
        int result = 0;
        if (fd_ >= 0) result = ::close(fd_);
        fd_ = -1;
        return result;
    }

private:
    int fd_;
};

std::string FolderOf(const std::string& path) {
    const auto slash = path.find_last_of('/');
    if (slash == std::string::npos) return ".";
    if (slash == 0) return "/";
    return path.substr(0, slash);
}

std::string BaseNameOf(const std::string& path) {
    const auto slash = path.find_last_of('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

// The file a path finally names: symbolic links are followed (also one whose target does not
// exist yet), so that a save writes the target and the link stays a link.
std::string FinalTarget(const std::string& path) {
    std::string current = path;
    for (int hop = 0; hop < 40; ++hop) {
        struct stat info {};
        if (::lstat(current.c_str(), &info) != 0 || !S_ISLNK(info.st_mode)) return current;
        std::string link(static_cast<std::size_t>(info.st_size > 0 ? info.st_size : PATH_MAX) + 1, '\0');
        const ssize_t length = ::readlink(current.c_str(), link.data(), link.size());
        if (length < 0) throw InOutError(errno);
        link.resize(static_cast<std::size_t>(length));
        if (link.empty()) throw InOutError(ENOENT);
        current = link.front() == '/' ? link : FolderOf(current) + "/" + link;
    }
    throw InOutError(ELOOP);
}

FileStamp StampFrom(const struct stat& info) {
    return {static_cast<std::uint64_t>(info.st_dev), static_cast<std::uint64_t>(info.st_ino),
            static_cast<std::int64_t>(info.st_size), static_cast<std::int64_t>(info.st_mtim.tv_sec),
            static_cast<std::int64_t>(info.st_mtim.tv_nsec)};
}

// Opens a file without ever waiting: a FIFO or a device with no partner would block the open
// (or every read) forever. Only a plain file is accepted; the descriptor is made blocking again
// for the reads and writes that follow. With O_NOFOLLOW in flags a symbolic link is refused
// (ELOOP); with ownOnly a file another user owns is refused (EPERM).
int OpenPlainFile(const std::string& path, int flags, bool ownOnly = false) {
    const int fd = ::open(path.c_str(), flags | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) throw InOutError(errno == EMLINK && (flags & O_NOFOLLOW) ? ELOOP : errno);
    Descriptor file(fd);
    struct stat info {};
    if (::fstat(fd, &info) != 0) throw InOutError(errno);
    if (S_ISDIR(info.st_mode)) throw InOutError(EISDIR);
    if (!S_ISREG(info.st_mode)) throw InOutError(EINVAL);
    if (ownOnly && info.st_uid != ::geteuid()) throw InOutError(EPERM);
    const int status = ::fcntl(fd, F_GETFL);
    if (status < 0 || ::fcntl(fd, F_SETFL, status & ~O_NONBLOCK) != 0) throw InOutError(errno);
    (void)file.Release();
    return fd;
}

// Writes all bytes at the given offset.
int WriteAllAt(int fd, std::string_view bytes, off_t offset) {
    std::size_t written = 0;
    while (written < bytes.size()) {
        const ssize_t put =
            ::pwrite(fd, bytes.data() + written, bytes.size() - written, offset + static_cast<off_t>(written));
        if (put < 0) {
            if (errno == EINTR) continue;
            return errno;
        }
        written += static_cast<std::size_t>(put);
    }
    return 0;
}

// Reads a descriptor from its start to its end.
int ReadAllFrom(int fd, std::string& bytes) {
    bytes.clear();
    char buffer[65536];
    for (off_t at = 0;;) {
        const ssize_t got = ::pread(fd, buffer, sizeof buffer, at);
        if (got < 0) {
            if (errno == EINTR) continue;
            return errno;
        }
        if (got == 0) return 0;
        bytes.append(buffer, static_cast<std::size_t>(got));
        at += got;
    }
}

void SyncFolder(const std::string& folder) {
    Descriptor dir(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (dir.Get() >= 0) ::fsync(dir.Get());
}

// 64-bit FNV-1a, for short names derived from long ones.
std::uint64_t Fnv(std::string_view text) {
    std::uint64_t hash = 1469598103934665603ULL;
    for (unsigned char byte : text) {
        hash ^= byte;
        hash *= 1099511628211ULL;
    }
    return hash;
}

std::string Hex(std::uint64_t value, int digits) {
    char text[17];
    std::snprintf(text, sizeof text, "%0*llx", digits, static_cast<unsigned long long>(value));
    return std::string(text, static_cast<std::size_t>(digits));
}

// This machine, as a short mark in temporary names: in a folder shared between machines a process
// id means something only on the machine that wrote it.
const std::string& HostMark() {
    static const std::string mark = [] {
        char name[256] = {};
        if (::gethostname(name, sizeof name - 1) != 0) name[0] = '\0';
        return Hex(Fnv(name) & 0xffffffffULL, 8);
    }();
    return mark;
}

bool ProcessRuns(long pid) { return pid > 0 && (::kill(static_cast<pid_t>(pid), 0) == 0 || errno != ESRCH); }

bool ParseNumber(std::string_view text, long& value) {
    if (text.empty()) return false;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    return error == std::errc() && end == text.data() + text.size();
}

// Removes the temporary files that processes of this program on this machine left in the folder
// when they were killed: plain files of this user under this program's own names only; another
// user's file, a link or a name of another program stays. Nothing here may stop the save.
void RemoveStaleTemporaries(const std::string& folder) {
    DIR* dir = ::opendir(folder.c_str());
    if (!dir) return;
    std::vector<std::string> stale;
    while (const dirent* entry = ::readdir(dir)) {
        long pid = 0;
        if (IsTemporaryName(entry->d_name, pid) && !ProcessRuns(pid)) stale.emplace_back(entry->d_name);
    }
    ::closedir(dir);
    for (const std::string& name : stale) {
        const std::string path = folder + "/" + name;
        struct stat info {};
        if (::lstat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode) && info.st_uid == ::geteuid())
            ::unlink(path.c_str());
    }
}

// A number no one can guess in advance, for temporary names.
int UnguessableNumber() {
    static std::mt19937 generator{std::random_device{}()};
    return static_cast<int>(generator() & 0x7fffffff);
}

// A new temporary file in the folder, opened for writing; its path goes to `temp`. The names carry
// an unguessable number: files planted under names this process might choose only cost a retry,
// and a name that exists is never opened (nor followed, should it be a link).
int CreateTemporary(const std::string& folder, std::string& temp, mode_t mode) {
    for (int attempt = 0; attempt < 100; ++attempt) {
        temp = folder + "/" + TemporaryName(::getpid(), UnguessableNumber());
        const int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, mode);
        if (fd >= 0) return fd;
        if (errno != EEXIST) throw InOutError(errno);
    }
    throw InOutError(EEXIST);
}

// Gives a new file the owner, group and permissions of the file it will replace, as far as the
// user may; false when the owner or the group cannot be kept.
bool TakeOverIdentity(int fd, const struct stat& old) {
    struct stat now {};
    if (::fstat(fd, &now) != 0) return false;
    if (now.st_uid != old.st_uid || now.st_gid != old.st_gid) {
        if (::fchown(fd, old.st_uid, old.st_gid) != 0) return false;
    }
    // After the owner: a change of owner clears the set-user and set-group bits.
    return ::fchmod(fd, old.st_mode & 07777) == 0;
}

// The names of a file's extended attributes; false when they cannot be listed. A file system
// without attributes has none.
bool AttributeNames(const std::function<ssize_t(char*, std::size_t)>& list, std::vector<std::string>& names) {
    names.clear();
    for (int attempt = 0; attempt < 5; ++attempt) {
        const ssize_t size = list(nullptr, 0);
        if (size < 0) return errno == ENOTSUP;
        std::string buffer(static_cast<std::size_t>(size), '\0');
        const ssize_t got = size > 0 ? list(buffer.data(), buffer.size()) : 0;
        if (got < 0 && errno == ERANGE) continue;
        if (got < 0) return false;
        for (std::size_t at = 0; at < static_cast<std::size_t>(got);) {
            const std::size_t end = buffer.find('\0', at);
            if (end == std::string::npos) break;
            names.push_back(buffer.substr(at, end - at));
            at = end + 1;
        }
        return true;
    }
    return false;
}

bool AttributeValue(const std::function<ssize_t(void*, std::size_t)>& get, std::string& value) {
    for (int attempt = 0; attempt < 5; ++attempt) {
        const ssize_t size = get(nullptr, 0);
        if (size < 0) return false;
        value.assign(static_cast<std::size_t>(size), '\0');
        const ssize_t got = size > 0 ? get(value.data(), value.size()) : 0;
        if (got < 0 && errno == ERANGE) continue;
        if (got < 0) return false;
        value.resize(static_cast<std::size_t>(got));
        return true;
    }
    return false;
}

// Gives a new file the extended attributes of the file it will replace (the access list is one
// of them, "system.posix_acl_access") and takes away those the new file got that the old one
// lacks (a folder's default access list). False when that cannot be done: the old file is then
// rewritten in place, so that it keeps them.
bool TakeOverAttributes(int fd, const std::string& oldPath) {
    if (Fault("attributes", oldPath)) return false;
    std::vector<std::string> oldNames, newNames;
    if (!AttributeNames([&](char* list, std::size_t size) { return ::listxattr(oldPath.c_str(), list, size); },
                        oldNames))
        return false;
    if (!AttributeNames([&](char* list, std::size_t size) { return ::flistxattr(fd, list, size); }, newNames))
        return false;
    for (const std::string& name : oldNames) {
        std::string value, present;
        if (!AttributeValue(
                [&](void* data, std::size_t size) { return ::getxattr(oldPath.c_str(), name.c_str(), data, size); },
                value))
            return false;
        const bool same =
            AttributeValue([&](void* data, std::size_t size) { return ::fgetxattr(fd, name.c_str(), data, size); },
                           present) &&
            present == value;
        if (!same && ::fsetxattr(fd, name.c_str(), value.data(), value.size(), 0) != 0) return false;
    }
    for (const std::string& name : newNames) {
        bool kept = false;
        for (const std::string& old : oldNames) kept = kept || old == name;
        if (!kept && ::fremovexattr(fd, name.c_str()) != 0 && errno != ENODATA) return false;
    }
    return true;
}

// The user's own folder for copies that cannot lie beside their files (mode 0700), made when
// asked for, or "" when there is none.
std::string CacheFolder(bool make) {
    std::string base;
    if (const char* cache = std::getenv("XDG_CACHE_HOME"); cache && cache[0] == '/') {
        base = cache;
    } else if (const char* home = std::getenv("HOME"); home && home[0] == '/') {
        base = std::string(home) + "/.cache";
    } else {
        return "";
    }
    const std::string folder = base + "/orvik";
    if (make) {
        ::mkdir(base.c_str(), 0700);
        if (::mkdir(folder.c_str(), 0700) != 0 && errno != EEXIST) return "";
    }
    struct stat info {};
    if (::lstat(folder.c_str(), &info) != 0 || !S_ISDIR(info.st_mode) || info.st_uid != ::geteuid()) return "";
    return folder;
}

// Where the copy of a file's old contents lies while the file is rewritten in place: beside it,
// as ".name.orvik-bak" (a short name made from the name when that would be too long), or in the
// user's cache folder, named after the file's full path.
std::string CopyBeside(const std::string& target) {
    const std::string base = BaseNameOf(target);
    const std::string name =
        base.size() + 11 <= NAME_MAX ? "." + base + ".orvik-bak" : ".orvik-" + Hex(Fnv(base), 16) + ".bak";
    const auto slash = target.find_last_of('/');
    return slash == std::string::npos ? name : target.substr(0, slash + 1) + name;
}

std::string CopyInCache(const std::string& target, const std::string& cache) {
    std::error_code error;
    const std::string full = std::filesystem::absolute(target, error).lexically_normal().string();
    return cache + "/" + Hex(Fnv(error ? target : full), 16) + ".bak";
}

bool FolderWritable(const std::string& folder) { return ::access(folder.c_str(), W_OK | X_OK) == 0; }

// The mark a copy of old contents ends with: the length and hash of the contents the save is
// writing, so that the next open can tell a save that finished (the file holds exactly those) from
// one that stopped halfway.
constexpr std::string_view kWrittenMarkStart{"\0orvik-written:", 15};
constexpr std::size_t kWrittenMarkSize = 15 + 16 + 1 + 16 + 1;

std::string WrittenMark(std::string_view bytes) {
    return std::string(kWrittenMarkStart) + Hex(bytes.size(), 16) + ":" + Hex(Fnv(bytes), 16) + '\0';
}

// A copy's bytes without its mark: the old contents; the mark goes to `mark` ("" when the copy has
// none, as copies of earlier versions).
std::string_view CopyContents(std::string_view copy, std::string_view& mark) {
    mark = {};
    if (copy.size() < kWrittenMarkSize || copy.back() != '\0' ||
        copy.substr(copy.size() - kWrittenMarkSize, kWrittenMarkStart.size()) != kWrittenMarkStart)
        return copy;
    mark = copy.substr(copy.size() - kWrittenMarkSize);
    return copy.substr(0, copy.size() - kWrittenMarkSize);
}

// True when a name is free, or holds a plain file of this user (a copy this user's saves left),
// which a new copy may replace.
bool NameIsMine(const std::string& path) {
    struct stat info {};
    if (::lstat(path.c_str(), &info) != 0) return errno == ENOENT;
    return S_ISREG(info.st_mode) && info.st_uid == ::geteuid();
}

// Keeps a whole copy of the old contents, flushed, under its final name: a copy that exists is
// always whole (it is written under a temporary name first). The copy ends with the mark of the
// new contents. Beside the file, the name must be free or this user's: a name someone else holds
// (a file, a link, a folder) is left alone and the copy goes to the user's own cache folder.
// Returns the copy's path.
std::string KeepCopy(const std::string& path, const std::string& target, std::string_view old, std::string_view fresh,
                     mode_t mode) {
    std::string folder = FolderOf(target);
    std::string copy = CopyBeside(target);
    if (!FolderWritable(folder) || !NameIsMine(copy)) {
        folder = CacheFolder(true);
        if (folder.empty()) throw InOutError(EACCES);
        copy = CopyInCache(target, folder);
    }
    RemoveStaleTemporaries(folder);
    if (int fault = Fault("backup", path)) throw InOutError(fault);
    std::string temp;
    Descriptor file(CreateTemporary(folder, temp, mode & 0666));
    int error = WriteAllAt(file.Get(), old, 0);
    if (error == 0) error = WriteAllAt(file.Get(), WrittenMark(fresh), static_cast<off_t>(old.size()));
    if (error == 0) error = ErrorOf(::fsync(file.Get()));
    if (error == 0) error = ErrorOf(file.Close());
    if (error == 0) error = ErrorOf(::rename(temp.c_str(), copy.c_str()));
    if (error != 0) {
        file.Close();
        ::unlink(temp.c_str());
        throw InOutError(error);
    }
    SyncFolder(folder);
    return copy;
}

// Rewrites an existing file through its own descriptor, for the files a rename would change
// into another file: more than one hard link, a folder the user may not write, an owner, group
// or attribute that a new file cannot be given. A copy of the old contents is kept (and flushed)
// first and removed once the new contents are flushed, so a crash in between leaves either the
// old file or a whole copy of it. A failed write puts the old contents back at once. The room for
// the new bytes is claimed first, so a full disk stops the save before the old bytes are touched
// where the file system can say so in advance. A lock on the file keeps two saves of it apart.
void WriteInPlace(const std::string& path, const std::string& target, std::string_view bytes, FileStamp* stamp,
                  int openFlags, bool ownOnly) {
    if (int fault = Fault("create", path)) throw InOutError(fault);
    Descriptor file(OpenPlainFile(target, O_RDWR | openFlags, ownOnly));
    bool locked = false;
    for (int attempt = 0; attempt < 50 && !locked; ++attempt) {
        locked = ::flock(file.Get(), LOCK_EX | LOCK_NB) == 0;
        if (!locked && errno != EWOULDBLOCK && errno != EINTR) throw InOutError(errno);
        if (!locked) ::usleep(20000);
    }
    if (!locked) throw InOutError(EBUSY);
    struct stat info {};
    if (::fstat(file.Get(), &info) != 0) throw InOutError(errno);
    std::string old;
    if (int error = ReadAllFrom(file.Get(), old)) throw InOutError(error);
    const std::string copy = KeepCopy(path, target, old, bytes, info.st_mode);

    try {
        if (!bytes.empty()) {
            const int reserved = ::fallocate(file.Get(), FALLOC_FL_KEEP_SIZE, 0, static_cast<off_t>(bytes.size()));
            if (reserved != 0 && errno != EOPNOTSUPP && errno != ENOSYS && errno != EINVAL) throw InOutError(errno);
        }
        Step("write", path, [&] { return WriteAllAt(file.Get(), bytes, 0); });
        Step("truncate", path, [&] { return ErrorOf(::ftruncate(file.Get(), static_cast<off_t>(bytes.size()))); });
        Step("sync", path, [&] { return ErrorOf(::fsync(file.Get())); });
    } catch (...) {
        // Put the old contents back; only when that holds is the copy no longer needed.
        if (WriteAllAt(file.Get(), old, 0) == 0 && ::ftruncate(file.Get(), static_cast<off_t>(old.size())) == 0 &&
            ::fsync(file.Get()) == 0)
            ::unlink(copy.c_str());
        throw;
    }
    // The new contents are on disk: the copy has done its work. Should its removal fail, the next
    // open offers a copy the user can decline.
    Step("discard", path, [&] { return ErrorOf(::unlink(copy.c_str())); });
    if (stamp && ::fstat(file.Get(), &info) == 0) {
        *stamp = StampFrom(info);
        stamp->contents = ContentsDigest(bytes);
    }
    if (file.Close() != 0) throw InOutError(errno);
}

}  // namespace

void SetFileFaultHook(FileFaultHook hook) { Hook() = std::move(hook); }

std::string TemporaryName(long pid, int attempt) {
    return ".orvik-" + HostMark() + "-" + std::to_string(pid) + "-" + std::to_string(attempt) + ".tmp";
}

bool IsTemporaryName(std::string_view name, long& pid) {
    // Today's form: ".orvik-<machine>-<pid>-<n>.tmp", of this machine only.
    const std::string prefix = ".orvik-" + HostMark() + "-";
    if (name.starts_with(prefix) && name.ends_with(".tmp")) {
        std::string_view rest = name.substr(prefix.size(), name.size() - prefix.size() - 4);
        const auto dash = rest.find('-');
        long attempt = 0;
        return dash != std::string_view::npos && ParseNumber(rest.substr(0, dash), pid) &&
               ParseNumber(rest.substr(dash + 1), attempt);
    }
    // Other names, even ones like the ".<name>.tmp<pid>_<n>" of other programs, are not ours.
    return false;
}

std::optional<FileStamp> StampOf(const std::string& path) {
    struct stat info {};
    if (::stat(path.c_str(), &info) != 0) return std::nullopt;
    return StampFrom(info);
}

std::uint64_t ContentsDigest(std::string_view bytes) {
    // FNV-1a: a changed byte anywhere changes the digest.
    std::uint64_t digest = 14695981039346656037ULL;
    for (const char byte : bytes) {
        digest ^= static_cast<unsigned char>(byte);
        digest *= 1099511628211ULL;
    }
    return digest;
}

std::optional<FileStamp> ChangedSince(const std::string& path, const FileStamp& stamp) {
    const auto now = StampOf(path);
    if (!now) return std::nullopt;
    if (!(*now == stamp)) return now;
    if (stamp.contents == 0) return std::nullopt;
    try {
        if (ContentsDigest(ReadWholeFile(path)) == stamp.contents) return std::nullopt;
    } catch (const InOutError&) {
    }
    return now;
}

std::string StampTimeText(const FileStamp& stamp) {
    const std::time_t seconds = static_cast<std::time_t>(stamp.modifiedSeconds);
    std::tm local{};
    if (!::localtime_r(&seconds, &local)) return std::to_string(stamp.modifiedSeconds);
    char text[32];
    std::strftime(text, sizeof text, "%Y/%m/%d %H:%M:%S", &local);
    return text;
}

namespace {

// Replaces the file at target (path is the name the caller gave, for the fault hook). With
// noLinks the target is a name this program chose: a symbolic link there is refused, never
// followed, and the in-place write opens it without following one either.
void Replace(const std::string& path, const std::string& target, std::string_view bytes, FileStamp* stamp, bool noLinks,
             bool ownOnly) {
    const std::string folder = FolderOf(target);
    if (BaseNameOf(target).empty()) throw InOutError(EISDIR);

    // A file that exists is only ever rewritten when the user may write it, and stays the same
    // file as far as other names and other users see it.
    struct stat old {};
    const bool exists = (noLinks ? ::lstat(target.c_str(), &old) : ::stat(target.c_str(), &old)) == 0;
    if (!exists && errno != ENOENT) throw InOutError(errno);
    if (exists) {
        if (S_ISLNK(old.st_mode)) throw InOutError(ELOOP);
        if (S_ISDIR(old.st_mode)) throw InOutError(EISDIR);
        if (!S_ISREG(old.st_mode)) throw InOutError(EINVAL);
        if (ownOnly && old.st_uid != ::geteuid()) throw InOutError(EPERM);
        if (::access(target.c_str(), W_OK) != 0) throw InOutError(errno);
        if (old.st_nlink > 1 || !FolderWritable(folder)) {
            WriteInPlace(path, target, bytes, stamp, noLinks ? O_NOFOLLOW : 0, ownOnly);
            return;
        }
    }

    RemoveStaleTemporaries(folder);
    if (int fault = Fault("create", path)) throw InOutError(fault);
    // A fresh temporary file beside the target (same file system, so the rename is atomic), with a
    // short name of its own: the target's name may already be as long as a name can be.
    std::string temp;
    Descriptor file(CreateTemporary(folder, temp, 0666));

    if (exists && (!TakeOverIdentity(file.Get(), old) || !TakeOverAttributes(file.Get(), target))) {
        // The new file could not be the old one: rewrite the old file instead.
        file.Close();
        ::unlink(temp.c_str());
        WriteInPlace(path, target, bytes, stamp, noLinks ? O_NOFOLLOW : 0, ownOnly);
        return;
    }

    try {
        Step("write", path, [&] { return WriteAllAt(file.Get(), bytes, 0); });
        Step("sync", path, [&] { return ErrorOf(::fsync(file.Get())); });
        struct stat written {};
        if (stamp && ::fstat(file.Get(), &written) == 0) {
            *stamp = StampFrom(written);
            stamp->contents = ContentsDigest(bytes);
        }
        if (file.Close() != 0) throw InOutError(errno);
        Step("rename", path, [&] { return ErrorOf(::rename(temp.c_str(), target.c_str())); });
    } catch (...) {
        file.Close();
        ::unlink(temp.c_str());
        throw;
    }

    // Make the rename itself durable; a failure here no longer endangers either file.
    SyncFolder(folder);
}

// Runs a file operation; a failure that does not yet name its file gets the name and what became
// of the data.
template <typename Operation>
auto NamingTheFile(const std::string& path, FileDeed deed, Operation operation) {
    try {
        return operation();
    } catch (const InOutError& error) {
        if (!error.FileName().empty()) throw;
        throw InOutError(error.ErrorCode(), path, deed);
    }
}

std::string ReadFrom(const std::string& path, FileStamp* stamp, int openFlags, bool ownOnly) {
    if (int fault = Fault("open", path)) throw InOutError(fault);
    Descriptor file(OpenPlainFile(path, O_RDONLY | openFlags, ownOnly));
    if (int fault = Fault("read", path)) throw InOutError(fault);
    std::string bytes;
    struct stat info {};
    if (::fstat(file.Get(), &info) != 0) throw InOutError(errno);
    if (stamp) *stamp = StampFrom(info);
    if (info.st_size > 0) bytes.reserve(static_cast<std::size_t>(info.st_size));
    if (int error = ReadAllFrom(file.Get(), bytes)) throw InOutError(error);
    if (stamp) stamp->contents = ContentsDigest(bytes);
    return bytes;
}

}  // namespace

void WriteFileReplacing(const std::string& path, std::string_view bytes, FileStamp* stamp) {
    NamingTheFile(path, FileDeed::Save, [&] { Replace(path, FinalTarget(path), bytes, stamp, false, false); });
}

void WriteProgramFile(const std::string& path, std::string_view bytes, bool ownOnly) {
    NamingTheFile(path, FileDeed::Save, [&] { Replace(path, path, bytes, nullptr, true, ownOnly); });
}

std::string ReadWholeFile(const std::string& path, FileStamp* stamp) {
    return NamingTheFile(path, FileDeed::Read, [&] { return ReadFrom(path, stamp, 0, false); });
}

std::string ReadProgramFile(const std::string& path, bool ownOnly) {
    return NamingTheFile(path, FileDeed::Read, [&] { return ReadFrom(path, nullptr, O_NOFOLLOW, ownOnly); });
}

std::optional<LeftoverCopy> FindLeftoverCopy(const std::string& path) {
    std::string target;
    try {
        target = FinalTarget(path);
    } catch (const InOutError&) {
        return std::nullopt;
    }
    std::vector<std::string> places = {CopyBeside(target)};
    if (const std::string cache = CacheFolder(false); !cache.empty()) places.push_back(CopyInCache(target, cache));
    for (const std::string& place : places) {
        // Only a plain file of this user is a copy its saves left: anything else under the name
        // (another user's file, a link) is neither offered nor touched.
        struct stat info {};
        if (::lstat(place.c_str(), &info) != 0 || !S_ISREG(info.st_mode) || info.st_uid != ::geteuid()) continue;
        // A save of the file that runs now holds its lock: its copy is not a leftover.
        Descriptor file(::open(target.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC));
        if (file.Get() >= 0 && ::flock(file.Get(), LOCK_SH | LOCK_NB) != 0 && errno == EWOULDBLOCK) return std::nullopt;
        std::string copy, now;
        try {
            copy = ReadFrom(place, nullptr, O_NOFOLLOW, true);
        } catch (const InOutError&) {
            continue;
        }
        try {
            now = ReadFrom(target, nullptr, 0, false);
        } catch (const InOutError&) {
            // The file cannot be read to compare: the copy may be all that is left of it.
            return LeftoverCopy{place, StampFrom(info)};
        }
        // The copy is needed only when the file holds neither its old contents (the save never
        // touched it) nor exactly the new ones (the save finished but was stopped before it could
        // remove its copy). Otherwise the copy has done its work and goes.
        std::string_view mark;
        const std::string_view old = CopyContents(copy, mark);
        if (now == old || (!mark.empty() && mark == WrittenMark(now))) {
            ::unlink(place.c_str());
            continue;
        }
        return LeftoverCopy{place, StampFrom(info)};
    }
    return std::nullopt;
}

void RestoreLeftoverCopy(const std::string& path, const LeftoverCopy& copy) {
    const std::string kept = ReadProgramFile(copy.path, true);
    std::string_view mark;
    const std::string old(CopyContents(kept, mark));
    // The copy is moved aside first: the write below may itself keep a copy under the same name.
    const std::string aside = FolderOf(copy.path) + "/" + TemporaryName(::getpid(), UnguessableNumber());
    const bool movedAside = ::rename(copy.path.c_str(), aside.c_str()) == 0;
    try {
        WriteFileReplacing(path, old);
    } catch (...) {
        if (movedAside) ::rename(aside.c_str(), copy.path.c_str());
        throw;
    }
    ::unlink(movedAside ? aside.c_str() : copy.path.c_str());
}

}  // namespace orvik
