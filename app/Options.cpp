/*
 * Turns the command line into an Options value. CLI11 fills the fields through references while it
 * parses and checks single values; the window size and the combinations of options are checked
 * afterwards. An empty result means the program should go on, while a number is the exit code to
 * end with, its message already printed.
 */
#include "app/Options.h"

#include <charconv>
#include <cstdio>
#include <string_view>

#include <CLI/CLI.hpp>

namespace {

constexpr int kMinWindowWidth = 160;
constexpr int kMinWindowHeight = 120;
constexpr int kMaxWindowSide = 16384;

// A whole number written in digits only (no sign, no spaces, nothing after it) that fits an int.
bool ParseDigits(std::string_view text, int& out) {
    // from_chars would accept a leading minus, so the first character is checked here: "-5" is
    // refused.
    if (text.empty() || text.front() < '0' || text.front() > '9') return false;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
    // Both tests are needed: "12a" converts but stops before the end, and 99999999999 consumes all
    // its digits but overflows an int.
    return ec == std::errc() && end == text.data() + text.size();
}

// "WIDTHxHEIGHT" within the sizes a window may have.
bool ParseWindowSize(std::string_view text, int& width, int& height) {
    // Splits at the first x: "1280x720" gives 1280 and 720. In "1x2x3" the rest is "2x3", which
    // ParseDigits refuses.
    const auto x = text.find('x');
    if (x == std::string_view::npos) return false;
    if (!ParseDigits(text.substr(0, x), width) || !ParseDigits(text.substr(x + 1), height)) return false;
    // Both ends of the range are allowed, so 160x120 and 16384x16384 pass.
    return width >= kMinWindowWidth && height >= kMinWindowHeight && width <= kMaxWindowSide &&
           height <= kMaxWindowSide;
}

// Refuses an empty value: an empty name or folder would quietly mean "the default" instead.
const CLI::Validator kNotEmpty(
    [](std::string& value) { return value.empty() ? std::string("must not be empty") : std::string(); }, "TEXT");

const char* const kExitCodes =
    "Exit codes:\n"
    "  0  ran to the end\n"
    "  1  could not start, bad content, stopped on an error, or a stage that never ended\n"
    "  2  usage error: a bad command line\n"
    "  3  ran, but the progress could not be saved\n";

} // namespace

std::optional<int> Options::Parse(int argc, char** argv, Options& out) {
    CLI::App app{"Gem Ring: a tower-defence game"};
    app.footer(kExitCodes);
    app.add_flag("--headless", out.headless, "Run without a window or sound");
    app.add_option("--stage", out.stage, "Start this stage directly (for example Stage1.1)")->check(kNotEmpty);
    app.add_flag("--bot", out.bot, "Does nothing yet: the program does not start the auto-play bot");
    // The callback runs only when the option is present, so "--seed 0" differs from no seed at
    // all; GameApp seeds a windowed run from the clock only in the second case.
    app.add_option("--seed", out.seed, "Seed of the random generator")->each([&](const std::string&) {
        out.seedGiven = true;
    });
    // The default of -1, run until quit, cannot be typed: the check refuses negative numbers. Zero
    // is accepted and runs no frame.
    app.add_option("--frames", out.frames, "Stop after this many frames")->check(CLI::NonNegativeNumber);
    app.add_option("--data-dir", out.dataDir, "Folder for progress and settings")->check(kNotEmpty);
    app.add_option("--screenshot", out.screenshot, "Write the last frame to this PNG file and exit")->check(kNotEmpty);
    app.add_option("--log-level", out.logLevel, "info, warning, error or exception")
        ->check(CLI::IsMember({"info", "warning", "error", "exception"}));
    std::string window;
    app.add_option("--window", window, "Window size, WIDTHxHEIGHT")->check(kNotEmpty);
    app.add_option("--scene", out.scene, "Start with this scene")->check(kNotEmpty);
    app.add_option("--content", out.contentDir, "Folder of the game's content")->check(kNotEmpty);
    app.add_flag("--fail-on-error", out.failOnError, "Stop with exit code 1 after the first logged error");
    app.add_flag("--render-stats", out.renderStats,
                 "At the end, print the window's draw calls, draw items and triangles per frame");
    try {
        app.parse(argc, argv);
    } catch (const CLI::ParseError& e) {
        // --help prints and ends well; every other parse failure is a usage error.
        const int code = app.exit(e);
        // CLI11 has its own numbers for the kinds of parse error; they are all folded into
        // kExitUsage to keep to the listed exit codes.
        return code == static_cast<int>(CLI::ExitCodes::Success) ? kExitOk : kExitUsage;
    }
    // Empty can only mean that --window was not given, since kNotEmpty refuses an empty value; the
    // default size then stays.
    if (!window.empty()) {
        if (!ParseWindowSize(window, out.windowWidth, out.windowHeight)) {
            std::fprintf(stderr, "--window: expected WIDTHxHEIGHT between %dx%d and %dx%d, for example 1280x720\n",
                         kMinWindowWidth, kMinWindowHeight, kMaxWindowSide, kMaxWindowSide);
            return kExitUsage;
        }
    }
    // Checked after parsing because the two options may come in either order.
    if (!out.screenshot.empty() && out.headless) {
        std::fprintf(stderr, "--screenshot needs a window (leave out --headless)\n");
        return kExitUsage;
    }
    if (out.renderStats && out.headless) {
        std::fprintf(stderr, "--render-stats needs a window (leave out --headless)\n");
        return kExitUsage;
    }
    return std::nullopt;
}
