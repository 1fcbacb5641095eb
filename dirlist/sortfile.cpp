#include "dirlist/sortfile.h"

#include "dirlist/globals.h"

#include <utility>

namespace dirlist {

void SORTFILE() {
    for (int i = 1; i < NUMFILS; ++i) {
        for (int j = i + 1; j <= NUMFILS; ++j) {
            if (FNAMS[i] > FNAMS[j]) {
                std::swap(FNAMS[i], FNAMS[j]);
                std::swap(FATTR[i], FATTR[j]);
                std::swap(FLEN[i], FLEN[j]);
            }
        }
    }
}

} // namespace dirlist
