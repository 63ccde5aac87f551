#pragma once
// Entry point of the burl program: parses the command line, wires the
// services and runs the frame loop (windowed or headless).
namespace burl {
int RunBurl(int argc, char** argv);
}
