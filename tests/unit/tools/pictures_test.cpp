// The pictures in docs/ are what the tools make today: docs/screens is `kivro-templategen
// pictures`, docs/ui/art.png is `kivro-artgen sheet`. A change to the simulator's drawing or to
// the art shows here until the pictures are made again.

#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <string>

#include "gen/artgen/artgen.h"
#include "gen/templategen/templategen.h"
#include "lib/png/png_file.h"

namespace kivro {
namespace {

namespace fs = std::filesystem;

const fs::path kDocs = KIVRO_DOCS_DIR;

// Empty when the file holds exactly the picture, else what differs.
std::string differences(const fs::path& file, const Bitmap& picture) {
    std::string why;
    const Bitmap committed = readPicture(file, &why);
    if (committed.empty()) return file.string() + ": " + why;
    if (committed == picture) return {};
    return file.string() + ": differs from the picture drawn now (committed " +
           std::to_string(committed.width()) + "x" + std::to_string(committed.height()) +
           ", drawn " + std::to_string(picture.width()) + "x" + std::to_string(picture.height()) +
           ")";
}

constexpr const char* kRemake =
    " (make them again: kivro-templategen pictures docs/screens; kivro-artgen sheet "
    "docs/ui/art.png)";

TEST(DocPictures, ScreensAreWhatTemplategenDrawsAndNothingElse) {
    std::set<std::string> drawn;
    for (const auto& [name, picture] : templategen::screenPictures()) {
        drawn.insert(name + ".png");
        EXPECT_EQ(differences(kDocs / "screens" / (name + ".png"), picture), "") << kRemake;
    }
    std::set<std::string> committed;
    for (const auto& entry : fs::directory_iterator(kDocs / "screens"))
        committed.insert(entry.path().filename().string());
    EXPECT_EQ(committed, drawn) << kRemake;
}

TEST(DocPictures, ArtSheetIsWhatArtgenDraws) {
    EXPECT_EQ(differences(kDocs / "ui" / "art.png", artgen::contactSheet()), "") << kRemake;
}

}  // namespace
}  // namespace kivro
