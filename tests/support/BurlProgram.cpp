/*
 * Runs the program in a child process through fork and exec, handing back either its id at once
 * or, after a blocking wait, its raw wait status.
 */
#include "support/BurlProgram.h"

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

namespace burltest {

pid_t StartBurlProgram(const std::vector<std::string>& args, const std::filesystem::path& outFile,
                       unsigned alarmSeconds) {
    // Everything the child needs is made before the fork: between fork and
    // exec it may only make plain system calls.
    std::vector<char*> argv;
    argv.push_back(const_cast<char*>(BURL_PROGRAM_PATH));
    for (const auto& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    const std::string out = outFile.string();

    pid_t pid = fork();
    if (pid == 0) {
        int fd = ::open(out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        if (fd >= 0) {
            // Both streams end up on one open file and share its offset, so their output
            // interleaves instead of overwriting each other.
            dup2(fd, 2);
            dup2(fd, 1);
        }
        // A pending alarm survives execv, so it keeps counting in the new program.
        if (alarmSeconds > 0) alarm(alarmSeconds);
        execv(argv[0], argv.data());
        // Reached only when execv fails; the waiter then sees exit code 127.
        _exit(127);
    }
    return pid;
}

int RunBurlProgram(const std::vector<std::string>& args, const std::filesystem::path& outFile,
                   unsigned alarmSeconds) {
    pid_t pid = StartBurlProgram(args, outFile, alarmSeconds);
    if (pid < 0) return -1;
    int status = 0;
    if (waitpid(pid, &status, 0) != pid) return -1;
    return status;
}

}  // namespace burltest
