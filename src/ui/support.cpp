/*
 * Opens a support page, adding the topic as a query when characters survive the filter: "a b&c"
 * becomes "?topic=abc", "&&" adds nothing.
 */
#include "ui/support.h"

#include <cctype>

namespace kivro {

void SupportPages::bugReport(const std::string& topic) {
    std::string clean;
    for (char c : topic) {
        // The cast keeps a negative char out of isalnum, whose behaviour is undefined for it.
        if (std::isalnum(static_cast<unsigned char>(c)) || c == '-') clean += c;
    }
    std::string url = kBugReportUrl;
    if (!clean.empty()) url += "?topic=" + clean;
    opener_.open(url);
}

}  // namespace kivro
