// A console without a user: input already at its end, output and sound going nowhere.
#pragma once

#include "host/base/consoledev.h"

namespace host {

/// Every wait passes at once and every question takes its default; nothing is shown.
class NullConsole final : public ConsoleDevice {
  public:
    int read_byte(int) override { return end_of_input; }
    void begin_keys() override {}
    void end_keys() override {}
    int columns() const override { return 80; }
    int write_bytes(std::string_view) override { return 0; }
    std::string_view name() const override { return "no console"; }
    bool is_terminal() const override { return false; }
    bool visible_at_once() const override { return true; } // nothing to gather
    void tone(int) override {}
    void pause(int) override {}
};

} // namespace host
