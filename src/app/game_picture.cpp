#include "app/game_picture.h"

#include <cstdio>
#include <fstream>
#include <optional>
#include <string_view>
#include <vector>

#include "imaging/dib_image.h"
#include "imaging/image_files.h"
#include "screen/game_browser.h"
#include "screen/reading_report.h"

namespace kivro {
namespace {

// The pane the countdown and its result show in: the play loop keeps the status line itself.
constexpr int kPane = PANE_INFO;

bool isBrowser(const WindowManager& windows, WindowHandle window) {
    const std::string cls = windows.className(window, kClassBufferChars);
    for (const char* browser : kBrowserClasses)
        if (cls.find(browser) != std::string::npos) return true;
    return false;
}

std::string pictureName(int number) {
    char name[16];
    std::snprintf(name, sizeof name, "game-%03d", number);
    return name;
}

// The number the next picture takes: the first one without a picture in the folder; with every
// number taken, the one whose picture was written longest ago (the lowest of equals).
int nextNumber(const std::filesystem::path& folder) {
    int oldest = 1;
    std::optional<std::filesystem::file_time_type> oldestTime;
    for (int n = 1; n <= kMaxPictureNumber; ++n) {
        const std::filesystem::path picture = folder / (pictureName(n) + ".bmp");
        std::error_code error;
        if (!std::filesystem::exists(picture, error) && !error) return n;
        auto written = std::filesystem::last_write_time(picture, error);
        if (error) written = std::filesystem::file_time_type::min();
        if (!oldestTime || written < *oldestTime) {
            oldest = n;
            oldestTime = written;
        }
    }
    return oldest;
}

// The bytes as the file at `path`, whole or not at all: they go to a temporary name beside it
// first, which takes the file's name only once all of them are written (a full disk must not
// leave a cut-off picture under a number, nor destroy the one it was to replace).
bool writeWhole(const std::filesystem::path& path, std::string_view bytes) {
    std::filesystem::path temporary = path;
    temporary += ".part";
    std::error_code error;
    {
        std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
        out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        out.close();
        if (out) std::filesystem::rename(temporary, path, error);
        if (out && !error) return true;
    }
    std::filesystem::remove(temporary, error);
    return false;
}

}  // namespace

GamePicture::~GamePicture() {
    if (secondsLeft_ > 0) timers_.killTimer(view_.window(), IDT_GAME_PICTURE);
}

void GamePicture::start() {
    secondsLeft_ = kPictureCountdownSeconds;
    timers_.setTimer(view_.window(), IDT_GAME_PICTURE, 1000);
    say("Picture in " + std::to_string(secondsLeft_) + " s: bring the game to the front");
}

bool GamePicture::onTimer(uintptr_t id) {
    if (id != IDT_GAME_PICTURE) return false;
    if (secondsLeft_ <= 0) {
        timers_.killTimer(view_.window(), IDT_GAME_PICTURE);
        return true;
    }
    if (--secondsLeft_ > 0) {
        say("Picture in " + std::to_string(secondsLeft_) + " s");
        return true;
    }
    timers_.killTimer(view_.window(), IDT_GAME_PICTURE);
    take();
    return true;
}

WindowHandle GamePicture::chooseWindow() const {
    if (screen_.hasGameWindow() && windows_.isWindow(screen_.gameWindow()))
        return screen_.gameWindow();
    const WindowHandle front = windows_.foregroundWindow();
    if (front != kNoWindow && front != view_.window() && isBrowser(windows_, front)) return front;
    // The browser highest in the stacking order.
    for (const WindowHandle w : windows_.topLevelWindows())
        if (windows_.isVisible(w) && !windows_.isIconic(w) && isBrowser(windows_, w)) return w;
    return kNoWindow;
}

void GamePicture::take() {
    const WindowHandle window = chooseWindow();
    const std::optional<Rect> outer =
        window != kNoWindow ? capture_.windowRect(window) : std::nullopt;
    if (!outer || outer->right <= outer->left || outer->bottom <= outer->top) {
        say("No picture: no game window and no browser window found");
        return;
    }
    bool ok = false;
    const Bitmap picture =
        capture_.copyScreen(capture_.desktopWindow(),
                            {outer->left, outer->top, outer->right - 1, outer->bottom - 1}, ok);
    if (!ok) {
        say("No picture: the screen could not be copied");
        return;
    }
    DibImage image;
    if (!image.createFromBitmap(picture)) {
        say("No picture: the screen could not be copied");
        return;
    }
    const std::vector<uint8_t> bmp = encodeBmp(image);
    std::error_code error;
    std::filesystem::create_directories(folder_, error);
    const std::string name = pictureName(nextNumber(folder_));
    if (error || !writeWhole(folder_ / (name + ".bmp"),
                             {reinterpret_cast<const char*>(bmp.data()), bmp.size()})) {
        say("No picture: cannot write to the " + std::string(kPicturesFolder) + " folder");
        return;
    }
    const Size size{outer->right - outer->left, outer->bottom - outer->top};
    std::string report = "title:    " + windows_.windowText(window, kTitleBufferChars) + "\n" +
                         "class:    " + windows_.className(window, kClassBufferChars) + "\n";
    if (screen_.hasGameWindow() && window == screen_.gameWindow()) {
        report += describeReading(reportOf(screen_, inputs_, size));
    } else {
        // The reader has not read this window: it found no game in any.
        ReadingReport r;
        r.window = size;
        r.candidate = couldShowTheGame(size);
        r.why.push_back("the reader found no game in any window; kivro-inspect " + name +
                        ".bmp says what it sees in this one");
        report += describeReading(r);
    }
    if (!writeWhole(folder_ / (name + ".txt"), report)) {
        // A report left from the picture this one replaced would describe another picture.
        std::filesystem::remove(folder_ / (name + ".txt"), error);
        say("Saved " + name + ".bmp in the " + kPicturesFolder + " folder; its report failed");
        return;
    }
    say("Saved " + name + ".bmp and .txt in the " + kPicturesFolder + " folder");
}

void GamePicture::say(const std::string& text) {
    view_.setStatusText(kPane, text, true);
}

}  // namespace kivro
