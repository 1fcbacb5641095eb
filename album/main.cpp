#include "album/options.h"
#include "album/run.h"
#include "album/snapleaf.h"
#include "host/statements/program.h"

int main(int argc, char **argv) {
    // The state of the run and its options, reached by the run's body below.
    album::Run state;
    album::Options options;
    // The command line is read once, here. The options are answered before the run's first
    // stage: --help, -h and --version touch no file, --init writes only the caption file and
    // --check nothing.
    return host::run_program(argc, argv, [&state, &options] {
        options = album::parse_options();
        if (!album::answer_option(options, state)) album::SNAPLEAF(state, options);
    });
}
