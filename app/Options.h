#pragma once
#include <cstdint>
#include <optional>
#include <string>

// The program's exit codes, as --help and the README list them.
enum ExitCode : int {
    kExitOk = 0,       // ran to the end
    kExitError = 1,    // could not start, bad content, stopped on an error, a stage that never ended
    kExitUsage = 2,    // a bad command line
    kExitNotSaved = 3, // ran, but the progress could not be saved
};

// What the program was asked to do on its command line.
struct Options {
    bool headless = false;
    std::string stage; // start this stage directly
    bool bot = false;  // --bot: parsed, not yet acted on
    uint32_t seed = 0;
    bool seedGiven = false;
    long frames = -1;       // stop after this many frames (-1: run until quit)
    std::string dataDir;    // where progress and settings live
    std::string screenshot; // write the last frame here as PNG
    std::string logLevel = "info";
    int windowWidth = 1280;
    int windowHeight = 720;
    std::string scene;        // start scene (default: the title scene, or the demo)
    std::string contentDir;   // default: the built-in content folder
    bool failOnError = false; // exit non-zero after the first logged error
    bool renderStats = false; // print the window's draw statistics at the end

    // Parses argv; on --help or an error prints to stdout/stderr and returns the exit code.
    static std::optional<int> Parse(int argc, char** argv, Options& out);
};
