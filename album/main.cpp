#include "album/snapleaf.h"
#include "host/program.h"

int main(int argc, char **argv) {
    return host::RUNPROGRAM(argc, argv, album::SNAPLEAF);
}
