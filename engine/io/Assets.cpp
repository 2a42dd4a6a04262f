/*
 * Chooses the folders for saved data, cache and content, and reads and replaces whole files in
 * them. Folder overrides and the test hook live in one process-wide State; without an override a
 * folder is worked out anew on each call from the environment. Names relative to the content
 * folder pass through Resolve before ReadText or ReadBytes opens the file. Writes go to a
 * neighbouring temporary file that is renamed over the target as the last step. State has no lock,
 * so overrides belong in start-up or test set-up.
 */
#include "engine/io/Assets.h"
#include "NestwellPaths.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <system_error>

#ifndef NESTWELL_CONTENT_DIR
#define NESTWELL_CONTENT_DIR "content"
#endif

namespace engine {

namespace fs = std::filesystem;

namespace {

struct Paths {
    // An empty optional means that the default applies.
    std::optional<fs::path> persistent, content, cache;
    std::function<bool(AtomicWriteStage)> interrupt;
};

Paths& State() {
    // Built on first use, so it is ready even when called while other globals are being set up.
    static Paths paths;
    return paths;
}

std::string Env(const char* name) {
    const char* v = std::getenv(name);
    return v ? std::string(v) : std::string();
}

// The test runner's folders belong to the process: they go when it exits.
fs::path TestRoot() {
    static const fs::path root = [] {
        // Registered while root is still being built, so this handler runs after root's
        // destructor; that is why it builds the path again instead of using root. The process id
        // keeps parallel test runs apart.
        std::atexit([] {
            std::error_code ec;
            fs::remove_all(fs::temp_directory_path() / ("nestwell-test-" + std::to_string(::getpid())), ec);
        });
        return fs::temp_directory_path() / ("nestwell-test-" + std::to_string(::getpid()));
    }();
    return root;
}

// The first rule that fits wins: test mode, an absolute XDG path, HOME, then the temporary folder.
// With HOME=/home/u and no XDG_DATA_HOME, the data folder is /home/u/.local/share/nestwell. Env
// makes an unset variable and an empty one look the same.
fs::path UserFolder(const char* xdgVariable, const char* homeRelative, const char* testLeaf) {
    if (!Env("NESTWELL_TESTING").empty())
        return TestRoot() / testLeaf;
    std::string xdg = Env(xdgVariable);
    if (!xdg.empty() && fs::path(xdg).is_absolute())
        return fs::path(xdg) / "nestwell";
    std::string home = Env("HOME");
    if (!home.empty())
        return fs::path(home) / homeRelative / "nestwell";
    return fs::temp_directory_path() / "nestwell" / testLeaf;
}

// Does not report a failed creation; the caller notices when it opens a file there.
fs::path Ensure(const fs::path& path) {
    std::error_code ec;
    fs::create_directories(path, ec);
    return path;
}

std::string ErrnoText(const std::string& what, const fs::path& path) {
    return what + " " + path.string() + ": " + std::strerror(errno);
}

bool Interrupted(AtomicWriteStage stage) {
    auto& hook = State().interrupt;
    return hook && hook(stage);
}

// write may take fewer bytes than offered, so the loop goes on from where it stopped: if 6 of 10
// are taken, the next call offers the other 4. A signal (EINTR) only causes a retry. On false,
// errno still holds the reason for ErrnoText.
bool WriteAll(int fd, const uint8_t* data, size_t size) {
    while (size > 0) {
        ssize_t n = ::write(fd, data, size);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return false;
        }
        data += n;
        size -= size_t(n);
    }
    return true;
}

}  // namespace

fs::path Assets::PersistentDataPath() {
    auto& s = State();
    return Ensure(s.persistent ? *s.persistent : UserFolder("XDG_DATA_HOME", ".local/share", "data"));
}

fs::path Assets::TemporaryCachePath() {
    auto& s = State();
    return Ensure(s.cache ? *s.cache : UserFolder("XDG_CACHE_HOME", ".cache", "cache"));
}

// Unlike the other two folders this one is not created, as it is only read.
fs::path Assets::ContentPath() {
    auto& s = State();
    if (s.content)
        return *s.content;
    std::string env = Env("NESTWELL_CONTENT");
    if (!env.empty())
        return fs::path(env);
    return fs::path(NESTWELL_CONTENT_DIR);
}

void Assets::SetPersistentDataPath(fs::path path) {
    State().persistent = std::move(path);
}
void Assets::SetContentPath(fs::path path) {
    State().content = std::move(path);
}
void Assets::SetTemporaryCachePath(fs::path path) {
    State().cache = std::move(path);
}
// The write hook is not a path and stays set.
void Assets::ResetPaths() {
    auto& s = State();
    s.persistent.reset();
    s.content.reset();
    s.cache.reset();
}

bool Assets::IsSafeRelativePath(std::string_view relative) {
    if (relative.empty() || relative.front() == '/' || relative.back() == '/')
        return false;
    if (relative.find('\\') != std::string_view::npos || relative.find('\0') != std::string_view::npos)
        return false;
    size_t start = 0;
    // The bound includes size() so that the last segment is tested too. For "a/b" the segments
    // start at 0 and 2, then start becomes 4 and the loop ends; "a//b" fails on its empty middle
    // segment.
    while (start <= relative.size()) {
        size_t end = relative.find('/', start);
        if (end == std::string_view::npos)
            end = relative.size();
        std::string_view segment = relative.substr(start, end - start);
        if (segment.empty() || segment == "." || segment == "..")
            return false;
        start = end + 1;
    }
    return true;
}

// Works on the text alone, so the file need not exist.
std::optional<fs::path> Assets::Resolve(const fs::path& root, std::string_view relative) {
    if (!IsSafeRelativePath(relative))
        return std::nullopt;
    return root / fs::path(std::string(relative));
}

Result<std::vector<uint8_t>> Assets::ReadBytes(const fs::path& path) {
    std::error_code ec;
    // Folders are refused here, because opening one as a stream can succeed on some systems. With
    // the error code, a failed lookup gives false instead of an exception.
    if (!fs::is_regular_file(path, ec))
        return Failure("no file " + path.string());
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return Failure("cannot open " + path.string());
    std::vector<uint8_t> bytes;
    in.seekg(0, std::ios::end);
    auto size = in.tellg();
    if (size < 0)
        return Failure("cannot read " + path.string());
    bytes.resize(size_t(size));
    in.seekg(0, std::ios::beg);
    // An empty file skips the read and gives an empty vector, not a failure.
    if (!bytes.empty() && !in.read(reinterpret_cast<char*>(bytes.data()), std::streamsize(bytes.size())))
        return Failure("cannot read " + path.string());
    return bytes;
}

Result<std::string> Assets::ReadText(const fs::path& path) {
    auto bytes = ReadBytes(path);
    if (!bytes)
        return Failure(bytes.error());
    std::string text(bytes.value().begin(), bytes.value().end());
    if (text.starts_with("\xEF\xBB\xBF"))
        text.erase(0, 3);
    return text;
}

Result<std::string> Assets::ReadContentText(std::string_view relative) {
    auto path = Resolve(ContentPath(), relative);
    if (!path)
        return Failure("content name \"" + std::string(relative) + "\" leaves the content folder");
    return ReadText(*path);
}

Result<std::vector<uint8_t>> Assets::ReadContentBytes(std::string_view relative) {
    auto path = Resolve(ContentPath(), relative);
    if (!path)
        return Failure("content name \"" + std::string(relative) + "\" leaves the content folder");
    return ReadBytes(*path);
}

fs::path Assets::TempPathFor(const fs::path& path) {
    fs::path temp = path;
    // Appended, not swapped for the extension, so a.json and a.png get different temporary names.
    // Staying in the same folder keeps the rename within one file system.
    temp += ".tmp";
    return temp;
}

Result<void> Assets::WriteFileAtomic(const fs::path& path, std::span<const uint8_t> bytes) {
    fs::path parent = path.parent_path();
    if (!parent.empty()) {
        std::error_code ec;
        fs::create_directories(parent, ec);
        if (ec)
            return Failure("cannot create " + parent.string() + ": " + ec.message());
    }
    fs::path temp = TempPathFor(path);
    // O_TRUNC empties a temporary file left by an earlier interrupted write.
    int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0)
        return Failure(ErrnoText("cannot create", temp));
    // Written in two parts so that the hook can stop with a truly partial file: 5 bytes are
    // written as 2 and then 3.
    size_t half = bytes.size() / 2;
    if (!WriteAll(fd, bytes.data(), half)) {
        // The message is built first, since close and unlink may overwrite errno.
        Result<void> failed = Failure(ErrnoText("cannot write", temp));
        ::close(fd);
        ::unlink(temp.c_str());
        return failed;
    }
    if (Interrupted(AtomicWriteStage::HalfWritten)) {
        ::close(fd);
        return Failure("write of " + path.string() + " interrupted");
    }
    if (!WriteAll(fd, bytes.data() + half, bytes.size() - half)) {
        Result<void> failed = Failure(ErrnoText("cannot write", temp));
        ::close(fd);
        ::unlink(temp.c_str());
        return failed;
    }
    // close can still report a write error, so it must succeed before the target is replaced.
    if (::close(fd) != 0) {
        Result<void> failed = Failure(ErrnoText("cannot write", temp));
        ::unlink(temp.c_str());
        return failed;
    }
    if (Interrupted(AtomicWriteStage::BeforeRename))
        return Failure("write of " + path.string() + " interrupted");
    // Replaces the target in one step; if it fails, the old target is still there.
    if (::rename(temp.c_str(), path.c_str()) != 0) {
        Result<void> failed = Failure(ErrnoText("cannot replace", path));
        ::unlink(temp.c_str());
        return failed;
    }
    return {};
}

Result<void> Assets::WriteTextAtomic(const fs::path& path, std::string_view text) {
    return WriteFileAtomic(
        path, std::span<const uint8_t>(reinterpret_cast<const uint8_t*>(text.data()), text.size()));
}

// An empty function removes the hook.
void Assets::SetAtomicWriteInterruptForTesting(std::function<bool(AtomicWriteStage)> interrupt) {
    State().interrupt = std::move(interrupt);
}

}  // namespace engine
