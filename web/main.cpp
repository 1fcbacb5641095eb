// snapleaf-web DIR ROOT: the web album, a program of its own so that only it loads the image
// library; snapleaf --web DIR ROOT starts it.
#include "host/statements/program.h"
#include "web/webalbum.h"

namespace {

void run() {
    web::make_web_album(host::PARAMSTR(1), host::PARAMSTR(2));
}

} // namespace

int main(int argc, char **argv) {
    return host::run_program(argc, argv, run);
}
