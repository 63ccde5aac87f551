#pragma once
// Entry point of the burl program: parses the command line, wires the
// services and runs the frame loop (windowed or headless).
namespace burl {
// Exit code of a copy refused because another one runs on the same data folder.
constexpr int kExitFolderInUse = 3;
int RunBurl(int argc, char** argv);
}
