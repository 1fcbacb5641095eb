// snapleaf-web DIR ROOT: the web album, a program of its own so that only it loads the image
// library; snapleaf --web DIR ROOT starts it.
#include "album/options.h"
#include "album/run.h"
#include "host/statements/program.h"
#include "web/captionsnapshot.h"
#include "web/webalbum.h"

int main(int argc, char **argv) {
    // As in snapleaf: the caption file is closed only after the end of the program's run,
    // and the snapshot it is read from outlives it.
    web::CaptionSnapshot snapshot;
    album::Run state;
    return host::run_program(argc, argv, [&] {
        const album::Options options = album::parse_web_options();
        web::make_web_album(state, snapshot, options.web_folder, options.root);
    });
}
