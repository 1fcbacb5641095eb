#include "album/snapleaf.h"

#include "album/albumwriter.h"
#include "album/captionpass.h"
#include "album/inventory.h"
#include "album/reconcile.h"
#include "album/startup.h"

namespace album {

void SNAPLEAF() {
    STARTUP();
    INVENTORY();
    CAPTIONNAMES();
    RECONCILE();
    ALBUMPASS();
    ENDRUN();
}

} // namespace album
