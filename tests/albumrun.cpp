#include "tests/albumrun.h"

#include "album/albumwriter.h"
#include "album/captionpass.h"
#include "album/globals.h"
#include "host/ioresult.h"
#include "tests/fakes.h"
#include "util/upper.h"

#include <regex>

namespace testing_support {

namespace {
void BIND(const std::string &captions, const std::string &root) {
    PUTFILE(root + ".txt", captions);
    album::FNROOT = host::STR12(root);
    album::IFN = host::STRING(root + ".txt");
    host::ASSIGN(album::IFL, album::IFN);
    host::RESET(album::IFL);
}
} // namespace

std::vector<std::string> CAPTIONRUN(const std::string &captions, const std::string &root) {
    FAKECONSOLE con;
    BIND(captions, root);
    album::CAPTIONNAMES();
    std::vector<std::string> names;
    for (int i = 1; i <= album::NFFILS; ++i)
        names.push_back(album::FFNAMS[i].STR());
    return names;
}

std::string ALBUMRUN(const std::string &root, const std::string *captions) {
    FAKECONSOLE con;
    if (captions != nullptr) {
        BIND(*captions, root);
        host::CLOSE(album::IFL);
    }
    album::ALBUMPASS();
    return con.SHOWN;
}

std::vector<std::string> PAGEIMAGES(const std::string &root) {
    std::vector<std::string> names;
    std::string page = root + ".htm";
    const std::regex src("<LI><IMG Height=380 align=top SRC=\"\r\n([^\r\n]*)\"><BR>");
    const std::regex next("<A HREF=\"([^\"]*)\">Next file</A>");
    for (int guard = 0; guard < 100000 && EXISTS(page); ++guard) {
        const std::string text = GETFILE(page);
        for (std::sregex_iterator it(text.begin(), text.end(), src), end; it != end; ++it) {
            host::STR12 name((*it)[1].str());
            util::UPPER(name);
            names.push_back(name.STR());
        }
        std::smatch m;
        if (!std::regex_search(text, m, next)) break;
        page = m[1].str();
    }
    return names;
}

} // namespace testing_support
