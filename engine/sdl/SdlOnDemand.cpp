// SDL is loaded the first time the game asks it for something: a window, a sound device, a pad. A headless
// run never does, and so never pays for SDL and the fifty libraries of the window systems and sound servers
// it brings, which took half of a headless start. Each function the engine calls is defined here with SDL's
// own declaration and passes the call on; without SDL on the machine they fail as SDL itself fails (no
// window, no device, the reason from SDL_GetError) instead of the game not starting at all.

#include <SDL.h>

#include <dlfcn.h>
#include <time.h>

#include <string>
#include <type_traits>

namespace {

constexpr const char* kLibrary = "libSDL2-2.0.so.0";

std::string& loadError() {
    static std::string error;
    return error;
}

void* library() {
    static void* handle = [] {
        void* h = ::dlopen(kLibrary, RTLD_NOW | RTLD_LOCAL);
        if (!h) {
            const char* why = ::dlerror();
            loadError() = std::string("cannot load ") + kLibrary + ": " + (why ? why : "not found");
        }
        return h;
    }();
    return handle;
}

void* resolve(const char* name) {
    void* handle = library();
    return handle ? ::dlsym(handle, name) : nullptr;
}

template <typename T>
T unavailable() {
    if constexpr (!std::is_void_v<T>) return T{};
}

}  // namespace

// `ret`, `params` and `args` are a type, a parameter list and an argument list, which brackets would break.
// NOLINTBEGIN(bugprone-macro-parentheses)
#define GB_SDL_PASS(ret, name, params, args)                       \
    extern "C" ret SDLCALL name params {                           \
        using Fn = ret(SDLCALL*) params;                           \
        static const Fn fn = reinterpret_cast<Fn>(resolve(#name)); \
        if (!fn) return unavailable<ret>();                        \
        return fn args;                                            \
    }
// NOLINTEND(bugprone-macro-parentheses)

extern "C" int SDLCALL SDL_InitSubSystem(Uint32 flags) {
    using Fn = int(SDLCALL*)(Uint32);
    static const Fn fn = reinterpret_cast<Fn>(resolve("SDL_InitSubSystem"));
    return fn ? fn(flags) : -1;
}

extern "C" const char* SDLCALL SDL_GetError(void) {
    using Fn = const char*(SDLCALL*)(void);
    // Asking for the reason must not be what loads SDL: before it is loaded, only a failed load has one.
    if (!loadError().empty()) return loadError().c_str();
    static const Fn fn = reinterpret_cast<Fn>(resolve("SDL_GetError"));
    if (!fn) return loadError().empty() ? "SDL_GetError is missing from SDL" : loadError().c_str();
    return fn();
}

// The frame clock is read every frame, headless too, and needs no library: SDL's own counter on Linux is
// this monotonic clock in nanoseconds.
extern "C" Uint64 SDLCALL SDL_GetPerformanceCounter(void) {
    timespec now{};
    ::clock_gettime(CLOCK_MONOTONIC_RAW, &now);
    return static_cast<Uint64>(now.tv_sec) * 1000000000u + static_cast<Uint64>(now.tv_nsec);
}

extern "C" Uint64 SDLCALL SDL_GetPerformanceFrequency(void) {
    return 1000000000u;
}

GB_SDL_PASS(void, SDL_QuitSubSystem, (Uint32 flags), (flags))
GB_SDL_PASS(Uint32, SDL_WasInit, (Uint32 flags), (flags))
GB_SDL_PASS(void, SDL_Delay, (Uint32 ms), (ms))
GB_SDL_PASS(SDL_bool, SDL_SetHint, (const char* name, const char* value), (name, value))
GB_SDL_PASS(SDL_bool, SDL_SetHintWithPriority,
            (const char* name, const char* value, SDL_HintPriority priority), (name, value, priority))
GB_SDL_PASS(SDL_bool, SDL_ResetHint, (const char* name), (name))
GB_SDL_PASS(int, SDL_PollEvent, (SDL_Event * event), (event))
GB_SDL_PASS(const char*, SDL_GetScancodeName, (SDL_Scancode scancode), (scancode))

GB_SDL_PASS(const char*, SDL_GetCurrentVideoDriver, (void), ())
GB_SDL_PASS(SDL_Window*, SDL_CreateWindow, (const char* title, int x, int y, int w, int h, Uint32 flags),
            (title, x, y, w, h, flags))
GB_SDL_PASS(void, SDL_DestroyWindow, (SDL_Window * window), (window))
GB_SDL_PASS(void, SDL_GetWindowSize, (SDL_Window * window, int* w, int* h), (window, w, h))
GB_SDL_PASS(Uint32, SDL_GetWindowFlags, (SDL_Window * window), (window))
GB_SDL_PASS(int, SDL_SetWindowFullscreen, (SDL_Window * window, Uint32 flags), (window, flags))
GB_SDL_PASS(int, SDL_GL_SetAttribute, (SDL_GLattr attr, int value), (attr, value))
GB_SDL_PASS(void, SDL_GL_ResetAttributes, (void), ())
GB_SDL_PASS(SDL_GLContext, SDL_GL_CreateContext, (SDL_Window * window), (window))
GB_SDL_PASS(void, SDL_GL_DeleteContext, (SDL_GLContext context), (context))
GB_SDL_PASS(SDL_GLContext, SDL_GL_GetCurrentContext, (void), ())
GB_SDL_PASS(int, SDL_GL_SetSwapInterval, (int interval), (interval))
GB_SDL_PASS(void, SDL_GL_SwapWindow, (SDL_Window * window), (window))
GB_SDL_PASS(void, SDL_GL_GetDrawableSize, (SDL_Window * window, int* w, int* h), (window, w, h))

GB_SDL_PASS(const char*, SDL_GetCurrentAudioDriver, (void), ())
GB_SDL_PASS(SDL_AudioDeviceID, SDL_OpenAudioDevice,
            (const char* device, int iscapture, const SDL_AudioSpec* desired, SDL_AudioSpec* obtained,
             int allowed_changes),
            (device, iscapture, desired, obtained, allowed_changes))
GB_SDL_PASS(void, SDL_CloseAudioDevice, (SDL_AudioDeviceID dev), (dev))
GB_SDL_PASS(void, SDL_PauseAudioDevice, (SDL_AudioDeviceID dev, int pause_on), (dev, pause_on))
GB_SDL_PASS(void, SDL_LockAudioDevice, (SDL_AudioDeviceID dev), (dev))
GB_SDL_PASS(void, SDL_UnlockAudioDevice, (SDL_AudioDeviceID dev), (dev))

GB_SDL_PASS(SDL_GameController*, SDL_GameControllerOpen, (int joystick_index), (joystick_index))
GB_SDL_PASS(void, SDL_GameControllerClose, (SDL_GameController * controller), (controller))
GB_SDL_PASS(SDL_Joystick*, SDL_GameControllerGetJoystick, (SDL_GameController * controller), (controller))
GB_SDL_PASS(SDL_JoystickID, SDL_JoystickInstanceID, (SDL_Joystick * joystick), (joystick))
