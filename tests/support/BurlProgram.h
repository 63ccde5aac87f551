#pragma once
// Running the built burl program from a test, as a player's shell would: a
// child process whose standard output and error both go to one file.
#include <sys/types.h>

#include <filesystem>
#include <string>
#include <vector>

namespace burltest {

// Starts burl with args (the program name is added in front); what it prints
// goes to outFile. With alarmSeconds > 0 the program is stopped by SIGALRM
// after that long, so one that blocks fails its test instead of hanging the
// suite. The child's id, or -1 when it could not be started.
pid_t StartBurlProgram(const std::vector<std::string>& args, const std::filesystem::path& outFile,
                       unsigned alarmSeconds = 0);

// Starts burl as above and waits for it: its wait status (see WIFEXITED), or
// -1 when it could not be started or waited for.
int RunBurlProgram(const std::vector<std::string>& args, const std::filesystem::path& outFile,
                   unsigned alarmSeconds = 0);

}  // namespace burltest
