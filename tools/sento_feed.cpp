// sento-feed: sends one data block to a running viewer.
//   sento-feed 'p=3;100;200;5;90,t=0'        (to the default socket)
//   sento-feed --socket PATH 'BLOCK'
#include "platform/CopyDataSocket.h"

#include <cstdio>
#include <cstring>
#include <string>

int main(int argc, char** argv) {
    std::string path = CopyDataSocket::defaultPath();
    int i = 1;
    if (i + 1 < argc && std::strcmp(argv[i], "--socket") == 0) {
        path = argv[i + 1];
        i += 2;
    }
    if (i + 1 != argc) {
        std::fprintf(stderr, "usage: sento-feed [--socket PATH] BLOCK\n");
        return 2;
    }
    std::string error;
    if (!CopyDataSocket::send(path, argv[i], &error)) {
        std::fprintf(stderr, "sento-feed: %s\n", error.c_str());
        return 1;
    }
    return 0;
}
