#include "album/options.h"
#include "album/snapleaf.h"
#include "host/program.h"

namespace {

// --help, -h and --version are answered before the run's first stage, so they touch no file.
void run() {
    if (!album::answer_option()) album::SNAPLEAF();
}

} // namespace

int main(int argc, char **argv) {
    return host::run_program(argc, argv, run);
}
