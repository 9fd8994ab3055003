#pragma once
#include <cstddef>
#include <set>
#include <string>

namespace engine {
class World;
}

// The program's stage mode: starts a stage the way the loading road does (the stage's scene file
// name in the secure preference "LoadingStageName", then the in-stage GUI scene "GUIpanel", whose
// GUI root loads the stage additively and lifts the curtain) and watches it until the game status
// has ended it: the lives ran out, or no monster is left after the last wave, and the results are
// up.
class StageRun {
public:
    // What one run came to, read from the stage's managers after a frame.
    struct Result {
        std::string outcome = "running"; // "won", "lost" or "running"
        int lives = 0;
        float money = 0.0f;
        int score = 0;
        int wavesEmitted = 0;
        int waves = 0;
        int monstersKilled = 0;
        int monstersEscaped = 0;
        double gameTime = 0.0;
        long frames = 0;
    };

    static constexpr const char* kGuiScene = "GUIpanel";
    // Frames after the start that count as the stage's load phase: the GUI scene, then the stage
    // scene it loads over a few frames.
    static constexpr long kLoadFrames = 8;
    // A stage that has not ended after this much game time is reported as stuck.
    static constexpr double kMaxGameSeconds = 3600.0;

    explicit StageRun(std::string stageName) : m_strStage(std::move(stageName)) {}

    const std::string& stage() const { return m_strStage; }

    // Names the stage for the routing and loads its scene; false with the error (file and key)
    // when the scene cannot be loaded.
    bool Start(engine::World& world, std::string& error);
    // Builds, once each, every template read so far (those the loaded scenes name, and those they
    // name in turn) without waking them, so a template that is broken only when built (an unknown
    // component, a missing mesh) is reported with its file and key while the stage loads rather
    // than in play. Its errors are logged.
    void CheckTemplates(engine::World& world);
    // Reads the stage's numbers after a frame; `frames` is the count of frames run so far.
    void AfterFrame(long frames);
    // The game status has ended the stage and the results are up.
    bool Ended() const { return m_bEnded; }
    // The stage's root and game status stood after the load phase.
    bool Running() const { return m_bSeenStage; }
    const Result& result() const { return m_Result; }

    // One line that sums up the run: outcome, lives, money, score, waves emitted, monsters killed
    // and escaped, game time and frames.
    std::string ResultLine() const;

private:
    std::string m_strStage;
    Result m_Result;
    bool m_bEnded = false;
    bool m_bSeenStage = false;
    std::set<std::string> m_checkedTemplates;
    std::size_t m_templatesSeen = 0; // the world's template count when the names were last walked
};
