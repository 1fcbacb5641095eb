// Text that a page shows as text, whatever characters it holds.
#pragma once

#include <string>
#include <string_view>

namespace util {

/// text with "&", "<", ">" and '"' written as the entities &amp; &lt; &gt; &quot;, so that a
/// page shows it as it is and no name becomes markup. No error.
std::string html_text(std::string_view text);

} // namespace util
