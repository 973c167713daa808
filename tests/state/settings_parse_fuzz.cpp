// Fuzz target of the settings reader: any bytes must parse without a crash or a sanitizer
// report, and what comes out must keep the reader's own limits. Built for libFuzzer when the
// compiler has it; otherwise its own main feeds random and mutated files for a bounded time
// (argument 1: seconds, default 3; argument 2: seed).
#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <random>
#include <string>
#include <vector>

#include "state/settings_build.h"
#include "state/settings_format.h"
#include "state/settings_parse.h"
#include "settings_fixtures.h"

namespace {

void checkLimits(const SettingsState& state) {
    for (const auto& [id, position] : state.monitorOrdering) {
        if (position < 0 || position > 64 || id.size() <= 5 || id.find(' ') != std::string::npos) {
            std::abort();
        }
    }
    for (const auto& [name, benchmark] : state.lastSavedMouseBenchmarks) {
        if (!(benchmark > 0.05f && benchmark < 30.0f) || name.empty()) {
            std::abort();
        }
    }
    if (state.screenSwitchMacroIsAltPlus > 255 || state.pauseMacroIsAltShiftPlus > 255) {
        std::abort();
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    const SettingsState state = parseSettingsText(text);
    checkLimits(state);
    // What the reader accepted, the writer can write and the reader can read again; after one
    // such round the file no longer changes.
    const std::vector<std::string> connected = {fixtures::WINE_MONITOR};
    const std::string first = buildSettingsText(state, connected, "221");
    const SettingsState reread = parseSettingsText(first);
    checkLimits(reread);
    const std::string second = buildSettingsText(reread, connected, "221");
    if (buildSettingsText(parseSettingsText(second), connected, "221") != second) {
        std::abort();
    }
    return 0;
}

#ifndef CORVANE_LIBFUZZER

namespace {

const std::vector<std::string> WORDS = {
    "\n",
    "\r\n",
    "\r",
    "=",
    " ",
    "#",
    "\0",
    "on",
    "OFF",
    "300",
    "-5",
    "0x10",
    "2147483648",
    "#X",
    "#64",
    "#65",
    KEY_INSTALLED_VERSION,
    "installed_version=221\n",
    KEYBOARD_SECTION_START,
    KEYBOARD_SECTION_END,
    MOUSE_SECTION_START,
    MOUSE_SECTION_END,
    HID_SECTION_START,
    HID_SECTION_END,
    MONITOR_SECTION_START,
    MONITOR_SECTION_END,
    KEYBOARD_PREFIX,
    ASSIGNED_TO_MOUSE_PREFIX,
    MOUSE_PREFIX,
    SPEED_BENCHMARK_PREFIX,
    HID_DEVICE_PREFIX,
    MONITOR_PREFIX,
    "\xc3\xa9",
    "\xff\xfe",
    std::string(1, '\0'),
};

const size_t MAX_INPUT = 1 << 20;

class Mutator {
  public:
    explicit Mutator(uint32_t seed) : random_(seed) {}

    std::string next(const std::vector<std::string>& seeds) {
        std::string text = below(4) == 0 ? randomBytes(below(4096)) : seeds[below(seeds.size())];
        const size_t steps = 1 + below(16);
        for (size_t i = 0; i < steps; ++i) {
            mutate(text);
        }
        text.resize(std::min(text.size(), MAX_INPUT));
        return text;
    }

  private:
    size_t below(size_t n) { return n == 0 ? 0 : static_cast<size_t>(random_() % n); }

    std::string randomBytes(size_t count) {
        std::string bytes(count, '\0');
        for (char& c : bytes) {
            c = static_cast<char>(random_());
        }
        return bytes;
    }

    void mutate(std::string& text) {
        const size_t at = below(text.size() + 1);
        switch (below(6)) {
            case 0:  // flip a byte
                if (!text.empty()) {
                    text[below(text.size())] = static_cast<char>(random_());
                }
                break;
            case 1:  // insert a word of the format
                text.insert(at, WORDS[below(WORDS.size())]);
                break;
            case 2:  // erase a piece
                text.erase(at, below(64));
                break;
            case 3:  // repeat a piece
                text.insert(at, text.substr(below(text.size() + 1), below(256)));
                break;
            case 4:  // a long run, now and then a very long one
                text.insert(at, std::string(below(below(16) == 0 ? 200000 : 600),
                                            static_cast<char>(random_())));
                break;
            default:  // random bytes
                text.insert(at, randomBytes(below(32)));
                break;
        }
    }

    std::mt19937 random_;
};

}  // namespace

int main(int argc, char** argv) {
    const double seconds = argc > 1 ? std::atof(argv[1]) : 3.0;
    const uint32_t seed = argc > 2 ? static_cast<uint32_t>(std::strtoul(argv[2], nullptr, 10))
                                   : static_cast<uint32_t>(std::random_device{}());
    std::printf("settings reader fuzz: %.1f s, seed %u\n", seconds, seed);
    std::fflush(stdout);
    const std::vector<std::string> seeds = {
        fixtures::readGolden("settings_empty.golden"),
        fixtures::readGolden("settings_full.golden"),
        fixtures::readGolden("roundtrip/mixed.ini"),
        fixtures::readGolden("roundtrip/no_keyboard_end.ini"),
        buildSettingsText(fixtures::fullState(), {fixtures::MONITOR_3}, "221"),
        "",
    };
    Mutator mutator(seed);
    const auto until = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    size_t runs = 0;
    for (; std::chrono::steady_clock::now() < until; ++runs) {
        const std::string text = mutator.next(seeds);
        LLVMFuzzerTestOneInput(reinterpret_cast<const uint8_t*>(text.data()), text.size());
    }
    std::printf("%zu inputs parsed\n", runs);
    return runs > 0 ? 0 : 1;
}

#endif
