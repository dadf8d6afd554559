/*
 * Runs one disturbance at a time against the simulated desktop and keeps a running record of how
 * play copes. The caller's regular tick() drives everything: begin() applies a fault and opens its
 * outcome, watch() updates that outcome, end() undoes what needs undoing and starts a 30 s
 * aftermath, and then the next fault may begin. The phases share active_ and ended_, and watch()
 * writes to the last entry of outcomes_, so a fault must be watched out before another begins.
 * Times are unsigned virtual milliseconds compared by difference, so a wrapping clock does no
 * harm.
 */
#include "faults.h"

#include "base/random.h"
#include "platform/fake/browser.h"

namespace kivro::play {

namespace {

// The values index both kDuration and names(), and tick() cycles through them modulo kFaultCount,
// so a new fault needs its entry at the same position in all three places.
enum Fault {
    kCovered,
    kMoved,
    kResized,
    kShrunk,
    kMinimised,
    kClosed,
    kZoomed,
    kMouseHeld,
    kMouseMoved,
    kOptions,
    kFaultCount
};

// How long each fault lasts (ms of virtual time).
constexpr uint32_t kDuration[kFaultCount] = {8000, 100,    100,  10'000, 5000,
                                             5000, 10'000, 4000, 6000,   20'000};

// Where the user's hand rests for the held button: the desktop, away from the browser and from
// our window, so the press reaches no page.
constexpr Point kHoldPoint{1500, 950};

}  // namespace

const std::vector<std::string>& FaultInjector::names() {
    static const std::vector<std::string> kNames = {"browser covered by another window",
                                                    "browser moved",
                                                    "browser enlarged",
                                                    "browser shrunk 10 s (game cut)",
                                                    "browser minimised and restored",
                                                    "browser closed and reopened",
                                                    "page zoomed to 125 %",
                                                    "mouse button held 4 s",
                                                    "mouse moved during play",
                                                    "options changed mid-game"};
    return kNames;
}

FaultInjector::FaultInjector(PlayWorld& world, int firstFault, uint32_t firstMs, uint32_t everyMs)
    : world_(world),
      first_(firstFault),
      start_(world.desktop().tickCount()),
      firstMs_(firstMs),
      everyMs_(everyMs) {}

// watch() runs before end(), so the last tick of a fault is still judged with the fault in place.
// A difference below 0x80000000 means the deadline has been reached, even across a wrap of the
// counter.
void FaultInjector::tick() {
    const uint32_t now = world_.desktop().tickCount();
    if (active_ >= 0) {
        watch();
        if (!ended_ && now - endAt_ < 0x80000000u) end();
        if (ended_ && now - watchUntil_ < 0x80000000u) active_ = -1;
    }
    // Slots are counted from the start, not from the previous fault, so a delay does not add up.
    // With the defaults they fall at 20 s, 65 s and 110 s. The options fault takes 20 s plus 30 s
    // of watching, so its successor begins about 5 s late, and the one after that is on time
    // again.
    if (active_ < 0 && now - start_ >= firstMs_ + static_cast<uint32_t>(next_) * everyMs_) {
        begin((first_ + next_) % kFaultCount);
        ++next_;
    }
}

void FaultInjector::begin(int which) {
    fake::Desktop& d = world_.desktop();
    const uint32_t now = d.tickCount();
    active_ = which;
    ended_ = false;
    beganAt_ = now;
    endAt_ = now + kDuration[which];
    const Checks c = world_.checks();
    // The world's counters are running totals; these baselines let watch() charge this fault only
    // with what came after it began.
    wrongAtBegin_ = c.wrongClicks;
    misreadsAtBegin_ = c.misreads;
    FaultOutcome o;
    o.name = names()[static_cast<size_t>(which)];
    o.at = now - start_;
    outcomes_.push_back(o);

    // With the browser closed there is no window to measure, and r stays an empty rectangle.
    const WindowHandle b = world_.browserOpen() ? world_.browser().window() : kNoWindow;
    const Rect r = b != kNoWindow ? *d.windowRect(b) : Rect{};
    switch (which) {
        case kCovered: {
            fake::WindowSpec spec;
            spec.className = "Notepad";
            spec.title = "notes.txt - Notepad";
            spec.rect = Rect{r.left + 150, r.top + 100, r.left + 750, r.top + 600};
            cover_ = d.createWindow(spec);
            d.setForegroundWindow(cover_);
            break;
        }
        case kMoved:
            d.setWindowRect(b, Rect{r.left + 150, r.top + 80, r.right + 150, r.bottom + 80});
            break;
        case kResized:
            d.setWindowRect(b, Rect{r.left, r.top, r.right + 120, r.bottom + 60});
            break;
        case kShrunk:
            // Kept because end() puts this exact rectangle back. The moved and resized faults
            // store nothing: their change stays, and later faults start from the new position and
            // size.
            shrunkFrom_ = r;
            d.setWindowRect(b, Rect{r.left, r.top, r.right - 120, r.bottom - 60});
            break;
        case kMinimised:
            d.setStyle(b, d.style(b) | kWsMinimize);
            break;
        case kClosed:
            world_.closeBrowser();
            break;
        case kZoomed:
            world_.browser().setZoom(125);
            break;
        case kMouseHeld:
            // The flag goes up before the press and end() lowers it after the release, so the
            // button is never down without it.
            world_.setUserHolding(true);
            d.setCursorPos(kHoldPoint);
            d.sendMouse({0, 0, 0, kMouseLeftDown});
            break;
        case kMouseMoved:
        case kOptions:
            // Only the options fault acts here; the mouse fault does its work tick by tick in
            // watch(). The new speed differs from the old whatever that was: 1 becomes 3, and 3
            // becomes 1.
            if (which == kOptions) {
                savedSpeed_ = world_.fileSettings().playSpeed;
                world_.fileSettings().playSpeed = savedSpeed_ == 3 ? 1 : 3;
                world_.fileSettings().alwaysHint = true;
                world_.loop().onOptionsConfirmed();
            }
            break;
    }
}

// Each time is noted once, at the first tick that sees the event, so it is only as fine as the
// tick interval.
void FaultInjector::watch() {
    fake::Desktop& d = world_.desktop();
    const uint32_t now = d.tickCount();
    FaultOutcome& o = outcomes_.back();
    if (!ended_) {
        if (!world_.flags().autoPlayOn && !o.stopped) {
            o.stopped = true;
            o.stoppedAfterMs = static_cast<int32_t>(now - beganAt_);
        }
        // The text is replaced while it is empty or shows ordinary play; the first other message
        // sticks, so a brief warning is not overwritten when play resumes.
        if (o.status.empty() || o.status == "Playing..." || o.status == "Thinking...")
            o.status = world_.statusText();
        if (active_ == kCovered && o.frontAgainAfterMs < 0 && world_.screen().isGameInForeground())
            o.frontAgainAfterMs = static_cast<int32_t>(now - beganAt_);
        if (active_ == kMouseMoved) {
            // The user's hand wanders over the screen, the page included.
            jitter_ = jitter_ * 214013u + 2531011u;
            // The generator starts from a fixed value, so the hand takes the same path in every
            // run. The higher bits are used because the low bits of such a generator repeat
            // quickly. The cursor stays within 0..1899 by 0..1059.
            const int x = static_cast<int>((jitter_ >> 8) % 1900);
            const int y = static_cast<int>((jitter_ >> 20) % 1060);
            d.setCursorPos({x, y});
            d.sendMouse({0, 0, 0, kMouseMove});
        }
    } else {
        // Any click beyond the total taken in end() counts as play resumed.
        if (o.resumedAfterMs < 0 && world_.checks().clicks > clicksAtEnd_)
            o.resumedAfterMs = static_cast<int32_t>(now - endedAt_);
        // The user sees auto-play stopped and presses AutoPlay again.
        if (!world_.flags().autoPlayOn && now - userActionAt_ < 0x80000000u) {
            o.userRestarted = true;
            // The first press comes no sooner than 1 s after the fault ended, and further ones at
            // least 1 s apart for as long as auto-play stays off.
            world_.loop().onCommand(IDC_AUTOPLAY_BTN);
            userActionAt_ = now + 1000;
        }
    }
    // Recomputed from the totals in both phases, so the figures cover the fault and its aftermath
    // without double counting.
    const Checks c = world_.checks();
    o.wrongClicks = c.wrongClicks - wrongAtBegin_;
    o.misreads = c.misreads - misreadsAtBegin_;
}

// Sets the deadlines and the click baseline before undoing the fault, because the next watch()
// measures recovery from them. Faults that fall to the default case have nothing to undo.
void FaultInjector::end() {
    fake::Desktop& d = world_.desktop();
    const uint32_t now = d.tickCount();
    ended_ = true;
    endedAt_ = now;
    watchUntil_ = now + 30'000;
    userActionAt_ = now + 1000;
    clicksAtEnd_ = world_.checks().clicks;
    switch (active_) {
        case kCovered:
            d.destroyWindow(cover_);
            cover_ = kNoWindow;
            break;
        case kMinimised:
            if (world_.browserOpen()) {
                const WindowHandle b = world_.browser().window();
                d.setStyle(b, d.style(b) & ~kWsMinimize);
            }
            break;
        case kClosed:
            world_.reopenBrowser();
            break;
        case kShrunk:
            if (world_.browserOpen()) d.setWindowRect(world_.browser().window(), shrunkFrom_);
            break;
        case kZoomed:
            // The user resets the zoom with Ctrl+0 in the browser.
            d.setForegroundWindow(world_.browser().window());
            // Control goes down before the 0 key and comes up after it, so that the two form one
            // shortcut.
            d.sendKey({kVkControl, 0, 0});
            d.sendKey({kVkKey0, 0, 0});
            d.sendKey({kVkKey0, 0, kKeyUp});
            d.sendKey({kVkControl, 0, kKeyUp});
            break;
        case kMouseHeld:
            d.sendMouse({0, 0, 0, kMouseLeftUp});
            world_.setUserHolding(false);
            break;
        case kOptions:
            world_.fileSettings().playSpeed = savedSpeed_;
            world_.fileSettings().alwaysHint = false;
            world_.loop().onOptionsConfirmed();
            break;
        default:
            break;
    }
}

}  // namespace kivro::play
