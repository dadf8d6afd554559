#pragma once
// Our own web pages and the one function that opens a page. The help, the feature request, the
// forum and the bug report are pages of the project's site; the window hands them to a UrlOpener,
// which the program makes the default browser and the tests replace with a recorder.

#include <string>

namespace kivro {

class UrlOpener {
  public:
    virtual ~UrlOpener() = default;
    virtual void open(const std::string& url) = 0;
};

// The project's addresses, in one place.
inline constexpr const char* kWebsiteUrl = "https://kivro21.github.io/";
inline constexpr const char* kSupportUrl = "https://kivro21.github.io/contact-support.php";
inline constexpr const char* kHelpUrl = "https://kivro21.github.io/help.html";
inline constexpr const char* kFeatureRequestUrl = "https://kivro21.github.io/feature-request.html";
inline constexpr const char* kForumUrl = "https://kivro21.github.io/forum.html";
inline constexpr const char* kBugReportUrl = "https://kivro21.github.io/bug-report.html";
// The game's page on the game site ("Rooms" > "Pogo").
inline constexpr const char* kPogoTurbo21Url = "https://www.pogo.com/games/turbo-21";
// What the About dialog shows for the two addresses.
inline constexpr const char* kWebsiteLabel = "kivro21.github.io";
inline constexpr const char* kSupportLabel = "kivro21.github.io/contact-support.php";

// The four support calls of the menus.
class SupportPages {
  public:
    explicit SupportPages(UrlOpener& opener) : opener_(opener) {}
    void requestAFeature() { opener_.open(kFeatureRequestUrl); }
    void forum() { opener_.open(kForumUrl); }
    void helpFile() { opener_.open(kHelpUrl); }
    // The bug-report page for a topic of the program's own ("hlpmenu"); letters, digits and '-'
    // only, anything else is left out so the address stays one we made.
    void bugReport(const std::string& topic);

  private:
    UrlOpener& opener_;
};

}  // namespace kivro
