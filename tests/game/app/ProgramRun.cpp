/*
 * Runs other programs as child processes for tests, either to their end with the output captured
 * or in the background until stopped. Both ways launch through Start and wait through WaitUntil,
 * which polls for the exit or a deadline. A child still running at the deadline has its process
 * group killed and is then reaped, so no zombie stays. BackgroundProgram keeps the pid until the
 * exit status has been read, then sets it to -1 and answers from the stored status.
 */
#include "tests/game/app/ProgramRun.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

extern char** environ;

namespace PawmarkAppTest {

namespace {
using Clock = std::chrono::steady_clock;

// Unset names go first and set entries second, so a name in both ends up set. Each entry splits at
// its first equals sign: "A=b=c" gives name "A" and value "b=c".
std::vector<std::string> EnvironmentFor(const ProgramEnvironment& environment) {
    std::map<std::string, std::string> values;
    for (char** entry = environ; *entry; ++entry) {
        const std::string text(*entry);
        const size_t equals = text.find('=');
        if (equals != std::string::npos) values[text.substr(0, equals)] = text.substr(equals + 1);
    }
    for (const std::string& name : environment.unset) values.erase(name);
    for (const auto& [name, value] : environment.set) values[name] = value;
    std::vector<std::string> list;
    for (const auto& [name, value] : values) list.push_back(name + "=" + value);
    return list;
}

// The pointers lead into the strings' own buffers, so `texts` must outlive the result and stay
// unchanged. The closing null is how execve finds the end of the list.
std::vector<char*> Pointers(std::vector<std::string>& texts) {
    std::vector<char*> pointers;
    for (std::string& text : texts) pointers.push_back(text.data());
    pointers.push_back(nullptr);
    return pointers;
}

// Starts the program with standard output and error on `outputFd`, in its own process group so
// that stopping it also stops what it started.
pid_t Start(const std::vector<std::string>& argv, const ProgramEnvironment& environment, int outputFd) {
    // Everything that allocates happens before the fork. The child then makes plain system calls,
    // since another thread could have held the heap lock at the moment of the fork.
    std::vector<std::string> args = argv;
    std::vector<std::string> env = EnvironmentFor(environment);
    std::vector<char*> argPointers = Pointers(args);
    std::vector<char*> envPointers = Pointers(env);
    const pid_t pid = fork();
    if (pid == 0) {
        setpgid(0, 0);
        const int devNull = open("/dev/null", O_RDONLY);
        dup2(devNull, 0);
        dup2(outputFd, 1);
        dup2(outputFd, 2);
        execve(argPointers[0], argPointers.data(), envPointers.data());
        // Reached only when execve fails, so a program that cannot be executed ends with status
        // 127. _exit skips the exit handlers and stream buffers copied from the parent.
        _exit(127);
    }
    return pid;
}

// An exit with 3 gives 3, and death by SIGKILL (9) gives 137.
int StatusOf(int raw) {
    if (WIFEXITED(raw)) return WEXITSTATUS(raw);
    if (WIFSIGNALED(raw)) return 128 + WTERMSIG(raw);
    return -1;
}

// Waits for the child up to the deadline; its status, or -1 when it is still running.
int WaitUntil(pid_t pid, Clock::time_point deadline) {
    for (;;) {
        int raw = 0;
        const pid_t done = waitpid(pid, &raw, WNOHANG);
        if (done == pid) return StatusOf(raw);
        if (done < 0) return -1;
        // -2 tells the callers that the deadline passed with the child still running and not yet
        // reaped; they must kill it and wait for it.
        if (Clock::now() >= deadline) return -2;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
}
}  // namespace

ProgramResult RunProgram(const std::vector<std::string>& argv, const ProgramEnvironment& environment,
                         double seconds) {
    ProgramResult result;
    char outputPath[] = "/tmp/pawmark-run-XXXXXX";
    const int outputFd = mkstemp(outputPath);
    if (outputFd < 0) return result;
    const pid_t pid = Start(argv, environment, outputFd);
    // The child holds its own copies of the descriptor. The output is read back later through the
    // path.
    close(outputFd);
    if (pid > 0) {
        const auto deadline = Clock::now() + std::chrono::duration_cast<Clock::duration>(
                                                 std::chrono::duration<double>(seconds));
        result.status = WaitUntil(pid, deadline);
        if (result.status == -2) {
            // The negative pid addresses the whole process group. The blocking wait after it reaps
            // the killed child.
            kill(-pid, SIGKILL);
            waitpid(pid, nullptr, 0);
            result.status = -1;
        }
    }
    result.output = ReadFile(outputPath);
    unlink(outputPath);
    return result;
}

BackgroundProgram::BackgroundProgram(const std::vector<std::string>& argv,
                                     const ProgramEnvironment& environment, const std::string& outputFile) {
    const int outputFd = open(outputFile.c_str(), O_WRONLY | O_CREAT | O_APPEND, 0600);
    if (outputFd < 0) return;
    _pid = Start(argv, environment, outputFd);
    close(outputFd);
}

BackgroundProgram::~BackgroundProgram() {
    if (_pid > 0) Stop(SIGTERM, 5.0);
}

// Not a plain query: a child found ended is reaped here. Its status can be read just once and its
// pid may then be reused, so the status is stored and the pid dropped.
bool BackgroundProgram::Running() {
    if (_pid <= 0) return false;
    int raw = 0;
    if (waitpid(_pid, &raw, WNOHANG) == _pid) {
        _status = StatusOf(raw);
        _pid = -1;
        return false;
    }
    return true;
}

int BackgroundProgram::Stop(int signal, double seconds) {
    // Reaps a child that has already ended, so no signal goes to a stale pid. A second Stop
    // returns the stored status here.
    if (!Running()) return _status;
    kill(_pid, signal);
    const auto deadline =
        Clock::now() + std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(seconds));
    int status = WaitUntil(_pid, deadline);
    if (status == -2) {
        kill(-_pid, SIGKILL);
        waitpid(_pid, nullptr, 0);
        status = -1;
    }
    _pid = -1;
    _status = status;
    return status;
}

ScratchDir::ScratchDir() {
    std::string pattern = (std::filesystem::temp_directory_path() / "pawmark-app-XXXXXX").string();
    // mkdtemp fills in the X characters in place. On failure the path stays empty, and the
    // destructor then removes nothing.
    if (mkdtemp(pattern.data())) _path = pattern;
}

ScratchDir::~ScratchDir() {
    if (_path.empty()) return;
    std::error_code ignored;
    std::filesystem::remove_all(_path, ignored);
}

bool ProcessAlive(pid_t pid) {
    // Signal 0 only tests for existence. EPERM means the process exists but may not be signalled
    // by this one.
    if (pid <= 0 || (kill(pid, 0) != 0 && errno != EPERM)) return false;
    // A zombie has ended; it only waits for its parent to read its status.
    const std::string stat = ReadFile("/proc/" + std::to_string(pid) + "/stat");
    // The program name stands in parentheses and may itself contain ")", so the last one is taken.
    // In "7 (sh) Z 1" it is at index 5 and the state letter at index 7.
    const size_t close = stat.rfind(')');
    return close == std::string::npos || close + 2 >= stat.size() || stat[close + 2] != 'Z';
}

// A file that cannot be opened gives an empty string, the same as an empty file.
std::string ReadFile(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    std::ostringstream text;
    text << file.rdbuf();
    return text.str();
}

}  // namespace PawmarkAppTest
