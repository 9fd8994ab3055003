#include "app/GameApp.h"
#include "app/Options.h"

int main(int argc, char** argv) {
    Options options;
    if (auto code = Options::Parse(argc, argv, options)) return *code;
    GameApp app(std::move(options));
    return app.Run();
}
