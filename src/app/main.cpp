#include "app/BurlApp.h"

int main(int argc, char** argv) { return burl::RunBurl(argc, argv); }
