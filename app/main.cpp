/*
 * Turns the command line into options, then runs the app with them unless parsing already yields
 * an exit code.
 */
#include "app/GameApp.h"
#include "app/Options.h"

int main(int argc, char** argv) {
    Options options;
    if (auto code = Options::Parse(argc, argv, options)) return *code;
    int code = 0;
    {
        GameApp app(std::move(options));
        if (!GameApp::kFreeAtExit) app.LeaveMemoryAtExit();
        code = app.Run();
        if (!GameApp::kFreeAtExit) GameApp::EndProcess(code);
    }
    return code;
}
