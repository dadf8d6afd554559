// kivro-wavgen: writes the start-up sound shipped with the program, a short two-note chime
// (22,050 Hz, 16-bit mono PCM, 0.4 s). Integer arithmetic only, so every machine writes the
// same bytes.
//
//   kivro-wavgen OUT.wav
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

namespace {

constexpr int kRate = 22050;

void put(std::vector<uint8_t>& out, uint32_t v, int bytes) {
    for (int i = 0; i < bytes; ++i)
        out.push_back(static_cast<uint8_t>(v >> (8 * i)));
}

// A sine from a 64-step table of one quarter wave, scaled to 0..32767.
int sineAt(uint32_t phase) {  // phase: 0..65535 for one turn
    static const int16_t kQuarter[65] = {
        0,     804,   1608,  2410,  3212,  4011,  4808,  5602,  6393,  7179,  7962,  8739,  9512,
        10278, 11039, 11793, 12539, 13279, 14010, 14732, 15446, 16151, 16846, 17530, 18204, 18868,
        19519, 20159, 20787, 21403, 22005, 22594, 23170, 23731, 24279, 24811, 25329, 25832, 26319,
        26790, 27245, 27683, 28105, 28510, 28898, 29268, 29621, 29956, 30273, 30571, 30852, 31113,
        31356, 31580, 31785, 31971, 32137, 32285, 32412, 32521, 32609, 32678, 32728, 32757, 32767};
    const uint32_t p = phase & 0xffff;
    const uint32_t quadrant = p >> 14, step = (p >> 8) & 63;
    switch (quadrant) {
        case 0:
            return kQuarter[step];
        case 1:
            return kQuarter[64 - step];
        case 2:
            return -kQuarter[step];
        default:
            return -kQuarter[64 - step];
    }
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2 || std::string(argv[1]) == "--help" || std::string(argv[1]) == "-h") {
        std::fputs("usage: kivro-wavgen OUT.wav\n", argc == 2 ? stdout : stderr);
        return argc == 2 ? 0 : 2;
    }
    // Two notes, E6 then A6, each with a quick rise and a long fall.
    struct Note {
        int hz, start, length;
    };
    const Note notes[] = {{1319, 0, kRate * 18 / 100}, {1760, kRate * 12 / 100, kRate * 28 / 100}};
    const int total = kRate * 40 / 100;
    std::vector<int32_t> mix(static_cast<size_t>(total), 0);
    for (const Note& n : notes) {
        const uint32_t step = static_cast<uint32_t>(n.hz) * 65536u / kRate;
        for (int i = 0; i < n.length && n.start + i < total; ++i) {
            const int rise = kRate / 200;
            const int envelope = i < rise ? 1000 * i / rise : 1000 * (n.length - i) / n.length;
            mix[static_cast<size_t>(n.start + i)] +=
                sineAt(step * static_cast<uint32_t>(i)) * envelope / 1000 * 4 / 10;
        }
    }
    std::vector<uint8_t> out;
    const uint32_t dataBytes = static_cast<uint32_t>(total) * 2;
    out.insert(out.end(), {'R', 'I', 'F', 'F'});
    put(out, 36 + dataBytes, 4);
    out.insert(out.end(), {'W', 'A', 'V', 'E', 'f', 'm', 't', ' '});
    put(out, 16, 4);
    put(out, 1, 2);  // PCM
    put(out, 1, 2);  // mono
    put(out, kRate, 4);
    put(out, kRate * 2, 4);
    put(out, 2, 2);
    put(out, 16, 2);
    out.insert(out.end(), {'d', 'a', 't', 'a'});
    put(out, dataBytes, 4);
    for (int32_t s : mix) {
        const int32_t clipped = s > 32767 ? 32767 : s < -32768 ? -32768 : s;
        put(out, static_cast<uint32_t>(static_cast<uint16_t>(static_cast<int16_t>(clipped))), 2);
    }
    std::ofstream file(argv[1], std::ios::binary);
    file.write(reinterpret_cast<const char*>(out.data()), static_cast<std::streamsize>(out.size()));
    if (!file) {
        std::fprintf(stderr, "kivro-wavgen: cannot write %s\n", argv[1]);
        return 1;
    }
    return 0;
}
