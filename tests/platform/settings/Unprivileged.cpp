/*
 * When the process is root, runs the current test again in a child with user and group id 65534,
 * because root is not held back by file permissions. rerunUnprivileged() returns false for any
 * other user, and the caller goes on with its own body; true means the outcome is already
 * recorded. For root, rerunAsNobody() finds setpriv, picks the test program or a copy that others
 * can execute, starts it through runChild() and turns status and output into a skip, a failure or
 * a pass. The child is no longer root, so the same call there returns false and the test body
 * runs.
 */
#include "tests/platform/settings/Unprivileged.h"

#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

extern char** environ;

namespace tvm {
namespace {

namespace fs = std::filesystem;

constexpr const char* kNobody = "65534";

std::string findInPath(const std::string& program) {
    const char* path = std::getenv("PATH");
    std::string dirs = path ? path : "/usr/bin:/bin";
    std::size_t begin = 0;
    // The <= lets an empty last entry through: "/a:" gives "/a" and then an empty entry, which the
    // end > begin test below skips, and end + 1 then passes the size.
    while (begin <= dirs.size()) {
        const std::size_t end = std::min(dirs.find(':', begin), dirs.size());
        const std::string candidate = dirs.substr(begin, end - begin) + "/" + program;
        if (end > begin && ::access(candidate.c_str(), X_OK) == 0) return candidate;
        begin = end + 1;
    }
    return {};
}

// Whether a user who is neither owner nor group member can execute file, folders on the way included.
bool othersCanRun(const fs::path& file) {
    struct stat info {};
    if (::stat(file.c_str(), &info) != 0 || !(info.st_mode & S_IXOTH)) return false;
    for (fs::path dir = file.parent_path(); !dir.empty(); dir = dir.parent_path()) {
        if (::stat(dir.c_str(), &info) != 0 || !(info.st_mode & S_IXOTH)) return false;
        // The parent of / is / itself, so for an absolute path dir never becomes empty and the
        // loop has to stop here.
        if (dir == dir.root_path()) break;
    }
    return true;
}

// A copy of the test program in a fresh folder everyone can reach; removed with the object. The
// first of the usual temporary folders that takes it is used; error() says why none did.
class ReachableCopy {
public:
    explicit ReachableCopy(const fs::path& program) {
        const auto everyoneRuns = fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec |
                                  fs::perms::others_read | fs::perms::others_exec;
        for (const char* base : {"/tmp", "/var/tmp", "/dev/shm"}) {
            if (!othersCanEnter(base)) {
                error_ += std::string(error_.empty() ? "" : "; ") + base + ": not open to other users";
                continue;
            }
            std::string pattern = std::string(base) + "/tvm-unprivileged-XXXXXX";
            // mkdtemp writes the real name over the X's in pattern and makes the folder with mode
            // 0700, hence the permissions opened below once the copy is in.
            if (!::mkdtemp(pattern.data())) {
                error_ += std::string(error_.empty() ? "" : "; ") + base + ": " + std::strerror(errno);
                continue;
            }
            folder_ = pattern;
            std::error_code ec;
            const fs::path copy = folder_ / program.filename();
            fs::copy_file(program, copy, ec);
            if (!ec) fs::permissions(folder_, everyoneRuns, ec);
            if (!ec) fs::permissions(copy, everyoneRuns, ec);
            if (!ec) {
                // Set only after every step has worked: an empty path() is how rerunAsNobody()
                // learns of a failure.
                path_ = copy;
                return;
            }
            error_ += std::string(error_.empty() ? "" : "; ") + base + ": " + ec.message();
            fs::remove_all(folder_, ec);
            folder_.clear();
        }
    }
    ~ReachableCopy() {
        std::error_code ec;
        if (!folder_.empty()) fs::remove_all(folder_, ec);
    }
    ReachableCopy(const ReachableCopy&) = delete;
    ReachableCopy& operator=(const ReachableCopy&) = delete;
    const fs::path& path() const { return path_; }
    const std::string& error() const { return error_; }

private:
    static bool othersCanEnter(const fs::path& dir) {
        struct stat info {};
        return ::stat(dir.c_str(), &info) == 0 && S_ISDIR(info.st_mode) && (info.st_mode & S_IXOTH) &&
               (info.st_mode & S_IWOTH);
    }
    fs::path folder_;
    fs::path path_;
    std::string error_;
};

struct ChildResult {
    // False if pipe or fork failed; a failed execve still counts as started and shows as exit code
    // 127.
    bool started = false;
    int status = 0;
    std::string output;
};

ChildResult runChild(const std::string& program, const std::vector<std::string>& args) {
    ChildResult result;
    // Everything the child needs is built before fork: after it, only async-signal-safe calls.
    std::vector<char*> argv;
    argv.push_back(const_cast<char*>(program.c_str()));
    for (const auto& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    std::vector<std::string> env;
    for (char** e = environ; *e; ++e)
        if (std::string_view(*e).rfind("TMPDIR=", 0) != 0) env.emplace_back(*e);
    env.emplace_back("TMPDIR=/tmp");  // a temporary folder the unprivileged user can write in
    std::vector<char*> envp;
    // Taken only when env has its last entry: growing the vector could move the strings and leave
    // these pointers dangling.
    for (auto& e : env) envp.push_back(e.data());
    envp.push_back(nullptr);

    int fds[2];
    if (::pipe(fds) != 0) return result;
    const pid_t child = ::fork();
    if (child < 0) {
        ::close(fds[0]);
        ::close(fds[1]);
        return result;
    }
    if (child == 0) {
        ::dup2(fds[1], STDOUT_FILENO);
        ::dup2(fds[1], STDERR_FILENO);
        ::close(fds[0]);
        ::close(fds[1]);
        // Leaves a working folder that the new user may not be allowed to enter.
        if (::chdir("/") != 0) _exit(126);
        ::execve(program.c_str(), argv.data(), envp.data());
        _exit(127);
    }
    ::close(fds[1]);
    char buffer[4096];
    // Reads to the end before waitpid: a child with more output than the pipe holds would
    // otherwise block in write and never exit.
    for (;;) {
        const ssize_t n = ::read(fds[0], buffer, sizeof buffer);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) break;
        result.output.append(buffer, static_cast<std::size_t>(n));
    }
    ::close(fds[0]);
    while (::waitpid(child, &result.status, 0) < 0 && errno == EINTR) {
    }
    result.started = true;
    return result;
}

// GTEST_SKIP returns from the function it stands in, which must be void, so this body cannot be
// folded into the bool rerunUnprivileged().
void rerunAsNobody() {
    const ::testing::TestInfo* info = ::testing::UnitTest::GetInstance()->current_test_info();
    const std::string name = std::string(info->test_suite_name()) + "." + info->name();
    const std::string setpriv = findInPath("setpriv");
    if (setpriv.empty())
        GTEST_SKIP() << "running as root and setpriv is not installed, so read-only files cannot be tested here";
    std::error_code ec;
    const fs::path self = fs::read_symlink("/proc/self/exe", ec);
    if (ec) GTEST_SKIP() << "running as root and the test program cannot find itself: " << ec.message();
    // Declared out here so that the copy stays on disk until the child has finished.
    std::unique_ptr<ReachableCopy> copy;
    fs::path program = self;
    if (!othersCanRun(self)) {
        copy = std::make_unique<ReachableCopy>(self);
        if (copy->path().empty())
            GTEST_SKIP() << "running as root and no copy of " << self << " can be made for user nobody ("
                         << copy->error() << ")";
        program = copy->path();
    }
    const ChildResult child =
        runChild(setpriv, {"--reuid=" + std::string(kNobody), "--regid=" + std::string(kNobody), "--clear-groups", "--",
                           program.string(), "--gtest_filter=" + name, "--gtest_color=no"});
    if (!child.started) GTEST_SKIP() << "running as root and no child process can be started";
    const bool exitedZero = WIFEXITED(child.status) && WEXITSTATUS(child.status) == 0;
    const bool ran = child.output.find("[ RUN      ] " + name) != std::string::npos;
    // No RUN line means that setpriv or the program failed before the test began, which says
    // nothing about the code under test, so it is a skip. The status printed is the raw wait
    // value: exit code 127 shows as 32512.
    if (!ran)
        GTEST_SKIP() << "running as root and the test could not be run as user nobody (" << setpriv << ", status "
                     << child.status << "):\n"
                     << child.output;
    if (exitedZero && child.output.find("[  SKIPPED ] " + name) != std::string::npos)
        GTEST_SKIP() << "skipped as user nobody:\n" << child.output;
    // A pass records nothing here, so the test in the root process passes too.
    if (!exitedZero || child.output.find("[  PASSED  ] 1 test") == std::string::npos)
        ADD_FAILURE() << "as user nobody (status " << child.status << "):\n" << child.output;
}

}  // namespace

bool rerunUnprivileged() {
    if (::geteuid() != 0) return false;
    rerunAsNobody();
    return true;
}

}  // namespace tvm
