#pragma once

#include <sys/types.h>

#include <map>
#include <string>
#include <vector>

namespace PawmarkAppTest {

// What a finished program left: its exit status (128 + signal when killed, -1 when it could not be
// started or was stopped at the time limit) and everything it wrote to standard output and error.
struct ProgramResult {
    int status = -1;
    std::string output;
};

// The environment of a child: this process's, with `set` entries replacing or adding and `unset`
// names removed.
struct ProgramEnvironment {
    std::map<std::string, std::string> set;
    std::vector<std::string> unset;
};

// Runs argv[0] (a path) to its end or `seconds`, whichever comes first (then it is killed).
ProgramResult RunProgram(const std::vector<std::string>& argv, const ProgramEnvironment& environment = {},
                         double seconds = 60.0);

// A program left running in the background, stopped (SIGTERM, then SIGKILL) when destroyed.
class BackgroundProgram {
public:
    BackgroundProgram(const std::vector<std::string>& argv, const ProgramEnvironment& environment = {},
                      const std::string& outputFile = "/dev/null");
    ~BackgroundProgram();
    BackgroundProgram(const BackgroundProgram&) = delete;
    BackgroundProgram& operator=(const BackgroundProgram&) = delete;

    pid_t pid() const { return _pid; }
    bool Running();
    // Sends the signal and waits up to `seconds` for the end; the exit status as RunProgram gives it.
    int Stop(int signal, double seconds = 10.0);

private:
    pid_t _pid = -1;
    int _status = -1;
};

// A fresh temporary folder, removed with its content at the end.
class ScratchDir {
public:
    ScratchDir();
    ~ScratchDir();
    const std::string& path() const { return _path; }

private:
    std::string _path;
};

bool ProcessAlive(pid_t pid);
std::string ReadFile(const std::string& path);

}  // namespace PawmarkAppTest
