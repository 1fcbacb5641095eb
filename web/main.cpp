// snapleaf-web DIR ROOT: the web album, a program of its own so that only it loads the image
// library; snapleaf --web DIR ROOT starts it.
#include "album/options.h"
#include "album/run.h"
#include "host/statements/program.h"
#include "web/webalbum.h"

int main(int argc, char **argv) {
    // As in snapleaf: the caption file is closed only after the end of the program's run.
    album::Run state;
    return host::run_program(argc, argv, [&state] {
        const album::Options options = album::parse_web_options();
        web::make_web_album(state, options.web_folder, options.root);
    });
}
