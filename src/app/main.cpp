/*
 * Hands the command line to the web or desktop runner and returns its result as the exit code.
 */
#ifdef __EMSCRIPTEN__
#include "app/WebRunner.h"

int main(int argc, char** argv) { return burl::RunBurlWeb(argc, argv); }
#else
#include "app/BurlApp.h"

int main(int argc, char** argv) { return burl::RunBurl(argc, argv); }
#endif
