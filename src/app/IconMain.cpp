// The browser build's icon maker, run under Node.js at build time:
//   node burl_icon.js FILE SIZE FONT
// It draws the same icon as `burl icon` on the desktop.
#include <cstdio>
#include <cstdlib>

#include "app/AppIcon.h"

int main(int argc, char** argv) {
    if (argc != 4) {
        std::fprintf(stderr, "usage: burl_icon FILE SIZE FONT\n");
        return 2;
    }
    return burl::WriteAppIcon(argv[1], std::atoi(argv[2]), argv[3]) ? 0 : 1;
}
