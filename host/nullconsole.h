// A console without a user: input already at its end, output and sound going nowhere.
#pragma once

#include "host/consoledev.h"

namespace host {

/// Every wait passes at once and every question takes its default; nothing is shown.
class NULLCONSOLE final : public CONSOLEDEV {
  public:
    int READBYTE(int) override { return ENDOFINPUT; }
    int WRITEBYTES(std::string_view) override { return 0; }
    bool ISTERMINAL() const override { return false; }
    bool visible_at_once() const override { return true; } // nothing to gather
    void TONE(int) override {}
    void PAUSE(int) override {}
};

} // namespace host
