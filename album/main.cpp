#include "album/options.h"
#include "album/snapleaf.h"
#include "host/statements/program.h"

namespace {

// The options are answered before the run's first stage: --help, -h and --version touch no
// file, --init writes only the caption file and --check nothing.
void run() {
    if (!album::answer_option()) album::SNAPLEAF();
}

} // namespace

int main(int argc, char **argv) {
    return host::run_program(argc, argv, run);
}
