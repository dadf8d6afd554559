/*
 * Runs other programs as child processes and watches them through window enumeration, injected
 * input, a log file and one registered window message. Program owns the process handles from start
 * to stop, and its window search polls through waitFor, which keeps this thread's messages moving
 * meanwhile. SimLog turns the log's key=value lines into running totals, one call of update at a
 * time. KivroWindow combines the input helpers with the query message, so a caller can press a
 * button and then wait with waitForSteady for the pane text to settle.
 */
#include "desktop_driver.h"

#include <cstdio>
#include <cstring>
#include <fstream>

#include "platform/win32/scoped_gdi.h"

namespace kivro::demo {

namespace {

// The quotes keep an argument with spaces in one piece and let an empty one still arrive. The text
// itself is not escaped, so it must not contain a double quote or end in a backslash.
void appendArgument(std::string& command, const std::string& argument) {
    if (!command.empty()) command += ' ';
    command += '"';
    command += argument;
    command += '"';
}

// Carries the search terms through EnumWindows' single LPARAM. The strings are borrowed from
// findWindow's parameters, so this must not outlive that call.
struct FindData {
    DWORD processId;
    const std::string* title;
    const std::string* className;
    HWND found;
};

// Returning TRUE moves on to the next window and FALSE ends the enumeration, so the first match
// wins.
BOOL CALLBACK findTopLevel(HWND w, LPARAM l) {
    auto& data = *reinterpret_cast<FindData*>(l);
    DWORD owner = 0;
    GetWindowThreadProcessId(w, &owner);
    if (owner != data.processId || !IsWindowVisible(w)) return TRUE;
    char text[256] = {};
    GetWindowTextA(w, text, sizeof text);
    if (*data.title != text) return TRUE;
    if (!data.className->empty()) {
        char cls[256] = {};
        GetClassNameA(w, cls, sizeof cls);
        if (*data.className != cls) return TRUE;
    }
    data.found = w;
    return FALSE;
}

BOOL CALLBACK closeTopLevel(HWND w, LPARAM l) {
    DWORD owner = 0;
    GetWindowThreadProcessId(w, &owner);
    // Posted, not sent, so a program that has stopped handling messages cannot block the caller.
    if (owner == static_cast<DWORD>(l)) PostMessageA(w, WM_CLOSE, 0, 0);
    return TRUE;
}

// "key=value" out of a log line; empty when absent.
std::string field(const std::string& line, const char* key) {
    // The leading space keeps a key from matching the tail of a longer one: "count" is not found
    // inside "discount=3". A key that opens the line has no space before it and is tested
    // separately.
    const std::string k = std::string(" ") + key + "=";
    size_t at = line.find(k);
    if (at == std::string::npos) {
        if (line.rfind(key + std::string("="), 0) != 0) return {};
        at = 0;
    } else {
        at += 1;
    }
    // For "t=5 kind=Click target=Ace" and "kind", the match is at 3, the key at 4 and the value at
    // 9; the next space at 14 gives "Click". A value therefore ends at its first space.
    at += std::strlen(key) + 1;
    const size_t end = line.find(' ', at);
    return line.substr(at, end == std::string::npos ? std::string::npos : end - at);
}

}  // namespace

std::string windowsPath(std::string path) {
    // "/tmp/a.exe" becomes "Z:\tmp\a.exe"; a relative path only has its slashes turned.
    if (!path.empty() && path[0] == '/') path = "Z:" + path;
    for (char& c : path)
        if (c == '/') c = '\\';
    return path;
}

std::string folderOf(const std::string& path) {
    const size_t slash = path.find_last_of("\\/");
    return slash == std::string::npos ? std::string() : path.substr(0, slash);
}

std::string tempFolder() {
    char folder[MAX_PATH + 1] = {};
    const DWORD n = GetTempPathA(MAX_PATH, folder);
    // When the buffer is too small the call returns the size it needs, and on failure 0; both give
    // an empty string here.
    return std::string(folder, n <= MAX_PATH ? n : 0);
}

bool waitFor(const std::function<bool()>& done, DWORD ms) {
    const ULONGLONG start = GetTickCount64();
    MSG msg;
    while (!done()) {
        // One last check after the deadline catches a condition that came true during the final
        // sleep. `done` can thus run many times, and at least once even with `ms` at 0.
        if (GetTickCount64() - start >= ms) return done();
        while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
            TranslateMessage(&msg);
            DispatchMessageA(&msg);
        }
        Sleep(10);
    }
    return true;
}

// --- Program ---------------------------------------------------------------------------------

bool Program::start(const std::string& exe, const std::vector<std::string>& args,
                    const std::string& workingFolder) {
    // Stays true after the process has exited by itself, so stop must be called before the object
    // can start another program.
    if (started_) return false;
    std::string command;
    appendArgument(command, windowsPath(exe));
    for (const std::string& a : args)
        appendArgument(command, a);
    // CreateProcess takes a writable command line, hence the copy with its own terminator.
    std::vector<char> line(command.begin(), command.end());
    line.push_back('\0');
    STARTUPINFOA startup = {};
    startup.cb = sizeof startup;
    const std::string folder = workingFolder.empty() ? std::string() : windowsPath(workingFolder);
    started_ = CreateProcessA(nullptr, line.data(), nullptr, nullptr, FALSE, 0, nullptr,
                              folder.empty() ? nullptr : folder.c_str(), &startup, &process_) != 0;
    return started_;
}

bool Program::running() const {
    // A process handle is signalled once the process ends, so a zero wait that times out means it
    // is still running.
    return started_ && WaitForSingleObject(process_.hProcess, 0) == WAIT_TIMEOUT;
}

bool Program::stop(DWORD ms) {
    if (!started_) return true;
    bool polite = true;
    if (running()) {
        EnumWindows(closeTopLevel, static_cast<LPARAM>(process_.dwProcessId));
        if (WaitForSingleObject(process_.hProcess, ms) != WAIT_OBJECT_0) {
            polite = false;
            TerminateProcess(process_.hProcess, 99);
            // TerminateProcess returns before the process is gone, so a forced stop waits again
            // and can take up to twice `ms`.
            WaitForSingleObject(process_.hProcess, ms);
        }
    }
    CloseHandle(process_.hThread);
    CloseHandle(process_.hProcess);
    // Clearing the state after closing the handles makes a second stop, such as the destructor's,
    // return at once. The exit code can no longer be read from here on.
    process_ = {};
    started_ = false;
    return polite;
}

std::optional<DWORD> Program::exitCode() const {
    DWORD code = 0;
    // A running process would report STILL_ACTIVE (259) as its code, so running is ruled out
    // first.
    if (!started_ || running() || !GetExitCodeProcess(process_.hProcess, &code))
        return std::nullopt;
    return code;
}

HWND Program::findWindow(const std::string& title, const std::string& className, DWORD ms) const {
    FindData data{process_.dwProcessId, &title, &className, nullptr};
    waitFor(
        [&] {
            data.found = nullptr;
            EnumWindows(findTopLevel, reinterpret_cast<LPARAM>(&data));
            // Also gives up when the process has ended, so a program that fails at start does not
            // cost the whole wait; the result is then null.
            return data.found != nullptr || !running();
        },
        ms);
    return data.found;
}

double Program::cpuMs() const {
    FILETIME created, exited, kernel, user;
    if (!started_ || !GetProcessTimes(process_.hProcess, &created, &exited, &kernel, &user))
        return 0;
    auto ms = [](const FILETIME& t) {
        // FILETIME counts 100 ns units in two 32-bit halves, 10,000 to the millisecond: 25,000,000
        // units are 2500 ms.
        return static_cast<double>((static_cast<uint64_t>(t.dwHighDateTime) << 32) |
                                   t.dwLowDateTime) /
               10000.0;
    };
    return ms(kernel) + ms(user);
}

// --- SimLog ----------------------------------------------------------------------------------

double SimTruth::average21s() const {
    if (twentyOnes.empty()) return 0;
    double sum = 0;
    for (int n : twentyOnes)
        sum += n;
    return sum / static_cast<double>(twentyOnes.size());
}

int SimTruth::best21s() const {
    int best = 0;
    for (int n : twentyOnes)
        best = n > best ? n : best;
    return best;
}

int SimTruth::perfectGames() const {
    int n = 0;
    for (int t : twentyOnes)
        n += t >= 18 ? 1 : 0;
    return n;
}

const SimTruth& SimLog::update() {
    // Opened afresh on each call and read from the stored offset. If the file cannot be opened,
    // the totals so far are returned unchanged.
    std::ifstream in(windowsPath(path_), std::ios::binary);
    if (!in) return truth_;
    in.seekg(static_cast<std::streamoff>(offset_));
    std::string chunk((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    offset_ += chunk.size();
    partial_ += chunk;
    size_t start = 0;
    for (size_t end; (end = partial_.find('\n', start)) != std::string::npos; start = end + 1) {
        std::string line = partial_.substr(start, end - start);
        if (!line.empty() && line.back() == '\r') line.pop_back();
        take(line);
    }
    // Keeps an unfinished last line for the next call: "kind=Cli" now and "ck\n" later are counted
    // once, as one whole line.
    partial_.erase(0, start);
    return truth_;
}

void SimLog::take(const std::string& line) {
    const std::string kind = field(line, "kind");
    if (kind == "Click") {
        ++truth_.clicks;
        const std::string target = field(line, "target");
        if (target == "Nothing" || target == "Ignored") {
            // A wrong click is counted in `clicks` as well, so `wrongClicks` is a part of that
            // total.
            ++truth_.wrongClicks;
            truth_.wrongClickLines.push_back(line);
        }
    } else if (kind == "CardPlaced") {
        ++truth_.cardsPlaced;
    } else if (kind == "ZoomChanged") {
        truth_.zooms.push_back(std::atoi(field(line, "count").c_str()));
    } else if (kind == "BonusStarted") {
        ++truth_.bonusRounds;
    } else if (kind == "GameEnded") {
        ++truth_.gamesEnded;
        const std::string figures = field(line, "figures");
        truth_.twentyOnes.push_back(std::atoi(figures.c_str()));
    }
}

int displayDpi() {
    // Must come before the reading, since a program that is not dpi-aware is told 96 whatever the
    // scaling. The setting lasts for the whole process.
    SetProcessDPIAware();
    const HDC screen = GetDC(nullptr);
    const int dpi = screen ? GetDeviceCaps(screen, LOGPIXELSX) : 96;
    if (screen) ReleaseDC(nullptr, screen);
    return dpi;
}

// --- KivroWindow -----------------------------------------------------------------------------

bool injectClick(POINT at) {
    if (!SetCursorPos(at.x, at.y)) return false;
    Sleep(30);
    INPUT events[2] = {};
    events[0].type = events[1].type = INPUT_MOUSE;
    events[0].mi.dwFlags = MOUSEEVENTF_LEFTDOWN;
    events[1].mi.dwFlags = MOUSEEVENTF_LEFTUP;
    if (SendInput(1, &events[0], sizeof(INPUT)) != 1) return false;
    // Press and release go out as separate events, so the button is really held for a moment.
    Sleep(40);
    return SendInput(1, &events[1], sizeof(INPUT)) == 1;
}

bool injectMoveTo(POINT at) {
    const int width = GetSystemMetrics(SM_CXSCREEN), height = GetSystemMetrics(SM_CYSCREEN);
    if (width <= 1 || height <= 1) return false;
    INPUT move = {};
    move.type = INPUT_MOUSE;
    // Rounded up: the platform maps 65536 steps onto the screen, rounding down.
    move.mi.dx = static_cast<LONG>((at.x * 65536 + width - 1) / width);
    // With a height of 1080, y = 100 gives 6069, which maps back to 100; rounded down it would be
    // 6068 and land on 99.
    move.mi.dy = static_cast<LONG>((at.y * 65536 + height - 1) / height);
    move.mi.dwFlags = MOUSEEVENTF_MOVE | MOUSEEVENTF_ABSOLUTE;
    return SendInput(1, &move, sizeof(INPUT)) == 1;
}

bool injectChord(const std::vector<WORD>& keys) {
    bool ok = true;
    for (WORD key : keys) {
        INPUT down = {};
        down.type = INPUT_KEYBOARD;
        down.ki.wVk = key;
        // SendInput stands before `&& ok` so that a failed key does not skip the rest. The
        // releases below run in any case, leaving no key held.
        ok = SendInput(1, &down, sizeof(INPUT)) == 1 && ok;
        Sleep(20);
    }
    for (auto it = keys.rbegin(); it != keys.rend(); ++it) {
        INPUT up = {};
        up.type = INPUT_KEYBOARD;
        up.ki.wVk = *it;
        up.ki.dwFlags = KEYEVENTF_KEYUP;
        ok = SendInput(1, &up, sizeof(INPUT)) == 1 && ok;
        Sleep(20);
    }
    return ok;
}

bool leftButtonDown() {
    // GetAsyncKeyState reports physical buttons, so with swapped buttons the user's left one is
    // VK_RBUTTON.
    const int button = GetSystemMetrics(SM_SWAPBUTTON) ? VK_RBUTTON : VK_LBUTTON;
    return (GetAsyncKeyState(button) & 0x8000) != 0;
}

bool KivroWindow::clickButton(int id) const {
    const HWND b = button(id);
    RECT r;
    if (!b || !IsWindowVisible(b) || !GetWindowRect(b, &r)) return false;
    // A press on an inactive window activates it first, as a desktop's window manager does; the
    // virtual screen has none, and a dialog activated by the press itself may move the focus
    // back to its default button and so cancel the press.
    if (GetForegroundWindow() != window_) {
        SetForegroundWindow(window_);
        waitFor([&] { return GetForegroundWindow() == window_; }, 1000);
    }
    return injectClick(POINT{(r.left + r.right) / 2, (r.top + r.bottom) / 2});
}

std::string KivroWindow::query(int item) const {
    // Registering the same name yields the same message number in both processes, and once per run
    // is enough.
    static const UINT message = RegisterWindowMessageA(kQueryMessageName);
    DWORD_PTR answer = 0;
    if (!valid() || !SendMessageTimeoutA(window_, message, static_cast<WPARAM>(item), 0,
                                         SMTO_ABORTIFHUNG, 2000, &answer))
        return {};
    const auto atom = static_cast<ATOM>(answer);
    if (atom == 0) return {};
    char text[256] = {};
    const UINT n = GlobalGetAtomNameA(atom, text, sizeof text);
    // The answer is a global atom, which outlives the message. It is deleted here once its text is
    // copied, or each query would leave one in the shared table.
    GlobalDeleteAtom(atom);
    // The answer carries a leading '=' so that an empty text is still an atom.
    return n > 0 ? std::string(text + 1, n - 1) : std::string();
}

bool waitForSteady(const KivroWindow& window, const std::string& text, DWORD holdMs, DWORD ms) {
    ULONGLONG since = 0;
    return waitFor(
        [&] {
            // Any other text restarts the hold, so the time shown must be unbroken; `ms` has to
            // exceed `holdMs` for this to succeed.
            if (window.pane(0) != text) {
                since = 0;
                return false;
            }
            if (since == 0) since = GetTickCount64();
            return GetTickCount64() - since >= holdMs;
        },
        ms);
}

// --- desktop picture ---------------------------------------------------------------------------

bool saveDesktopBmp(const std::string& path) {
    const int w = GetSystemMetrics(SM_CXSCREEN), h = GetSystemMetrics(SM_CYSCREEN);
    if (w <= 0 || h <= 0) return false;
    const win32::ScopedGetDC screen(nullptr);
    const win32::ScopedCompatibleDC memory(screen.get());
    BITMAPINFO info = {};
    info.bmiHeader.biSize = sizeof info.bmiHeader;
    info.bmiHeader.biWidth = w;
    info.bmiHeader.biHeight = h;  // bottom-up, as a BMP file stores it
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 24;
    info.bmiHeader.biCompression = BI_RGB;
    void* bits = nullptr;
    const win32::ScopedGdiObject<HBITMAP> dib(
        CreateDIBSection(screen.get(), &info, DIB_RGB_COLORS, &bits, nullptr, 0));
    bool ok = false;
    if (memory.get() && dib) {
        const win32::ScopedSelectObject select(memory.get(), dib.get());
        ok = select.ok() && BitBlt(memory.get(), 0, 0, w, h, screen.get(), 0, 0, SRCCOPY) != 0;
    }
    // GDI may batch drawing calls; the flush completes the copy before `bits` is read directly.
    GdiFlush();
    if (ok) {
        // BMP rows are padded to four bytes: a width of 1366 needs 4098 bytes and takes 4100.
        const DWORD stride = ((static_cast<DWORD>(w) * 24 + 31) / 32) * 4;
        const DWORD size = stride * static_cast<DWORD>(h);
        BITMAPFILEHEADER file = {};
        file.bfType = 0x4D42;
        file.bfOffBits = sizeof file + sizeof info.bmiHeader;
        file.bfSize = file.bfOffBits + size;
        info.bmiHeader.biSizeImage = size;
        std::ofstream out(windowsPath(path), std::ios::binary);
        out.write(reinterpret_cast<const char*>(&file), sizeof file);
        out.write(reinterpret_cast<const char*>(&info.bmiHeader), sizeof info.bmiHeader);
        out.write(static_cast<const char*>(bits), size);
        ok = static_cast<bool>(out);
    }
    return ok;
}

bool writeSettings(const std::string& folder, int playStyle, int playSpeed, bool alwaysOnTop) {
    // Replaces an existing file; the folder must already exist, otherwise the open fails and the
    // result is false.
    std::ofstream out(windowsPath(folder + "\\Marvolt.ini"), std::ios::binary);
    out << "[SPEED]\r\nPlaySpeed:=" << playSpeed << "\r\n"
        << "[GENERAL]\r\nAlwaysHint:=1\r\nMinimizeToTray:=0\r\nAlwaysOnTop:="
        << (alwaysOnTop ? 1 : 0) << "\r\n"
        << "[AUTO-PLAY]\r\nAlwaysPlayAgain:=1\r\nPlayTime:=6\r\n"
        << "[SOUND]\r\nPlaySoundOnStart2:=0\r\nSoundFile:=Marvolt.wav\r\n"
        << "[GAME]\r\nplaystyle=" << playStyle << "\r\nskipbonus=0\r\n";
    return static_cast<bool>(out);
}

}  // namespace kivro::demo
