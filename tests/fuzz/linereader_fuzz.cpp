// The line reader on arbitrary bytes, read from memory (tests/memoryfiles.h): every line
// within 255 characters and free of LF, and the file read to its end in no more lines than it
// has line ends, plus one.
#include "host/base/ioresult.h"
#include "host/services/textfile.h"
#include "tests/memoryfiles.h"

#include <algorithm>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size) {
    static testing_support::MemoryFiles files;
    files.put("in", {reinterpret_cast<const char *>(data), size});
    host::TEXTFILE f;
    host::ASSIGN(f, "in");
    host::unchecked::RESET(f);
    const auto ends = static_cast<std::size_t>(std::count(data, data + size, '\n'));
    std::size_t lines = 0;
    while (!host::unchecked::ISEOF(f)) {
        host::STRING line;
        host::unchecked::READLN(f, line);
        const std::string_view text(line);
        if (text.size() > 255 || text.find('\n') != std::string_view::npos) std::abort();
        if (++lines > ends + 1) std::abort();
    }
    if (host::IORESULT() != 0) std::abort();
    host::unchecked::CLOSE(f);
    return 0;
}
