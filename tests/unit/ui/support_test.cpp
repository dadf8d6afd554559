/*
 * Checks which address each support call opens. SupportPages passes the address to a UrlOpener,
 * and the recorder here keeps it in order of call, so no browser starts.
 */
#include "ui/support.h"

#include <gtest/gtest.h>

#include <vector>

namespace kivro {
namespace {

struct Recorder : UrlOpener {
    std::vector<std::string> opened;
    void open(const std::string& url) override { opened.push_back(url); }
};

TEST(SupportPages, EachCallOpensOurPage) {
    Recorder r;
    SupportPages pages(r);
    pages.requestAFeature();
    pages.forum();
    pages.helpFile();
    pages.bugReport("hlpmenu");
    ASSERT_EQ(r.opened.size(), 4u);
    EXPECT_EQ(r.opened[0], kFeatureRequestUrl);
    EXPECT_EQ(r.opened[1], kForumUrl);
    EXPECT_EQ(r.opened[2], kHelpUrl);
    EXPECT_EQ(r.opened[3], std::string(kBugReportUrl) + "?topic=hlpmenu");
}

TEST(SupportPages, BugReportTopicCannotChangeTheAddress) {
    Recorder r;
    SupportPages pages(r);
    // Only the letters of the topic survive: separators, dots, quotes and the space are dropped,
    // leaving "abcde". An empty topic adds no query at all.
    pages.bugReport("a&b=c/../\"d\" e");
    pages.bugReport("");
    EXPECT_EQ(r.opened[0], std::string(kBugReportUrl) + "?topic=abcde");
    EXPECT_EQ(r.opened[1], kBugReportUrl);
}

}  // namespace
}  // namespace kivro
