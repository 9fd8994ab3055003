// The desktop backend is built in this folder.
namespace engine::sdl {}
