/*
 * Builds tables of PortAudio entry points: one from the symbols linked into the program, others
 * from that same file loaded again into a new link-map namespace, each function found by name.
 */
#include "engine/audio/PortAudioLibrary.h"

#include <dlfcn.h>

namespace engine {

const PortAudioLibrary& PortAudioLibrary::Linked() {
#define QUORVIX_PORTAUDIO_LINKED(member, symbol) &::symbol,
    // Each X-macro entry expands to the linked symbol's address, filling the members in list
    // order; built once, on first call.
    static const PortAudioLibrary linked{QUORVIX_PORTAUDIO_FUNCTIONS(QUORVIX_PORTAUDIO_LINKED)};
#undef QUORVIX_PORTAUDIO_LINKED
    return linked;
}

std::unique_ptr<PortAudioLibrary> PortAudioLibrary::LoadFresh(std::string& why) {
    // The same file the program was linked with, wherever the system found it.
    Dl_info linked{};
    // Finds which loaded file holds the linked Pa_Initialize, so the reload uses that path.
    if (!dladdr(reinterpret_cast<void*>(&::Pa_Initialize), &linked) || !linked.dli_fname) {
        why = "the audio library's file was not found";
        return nullptr;
    }
    // Never closed: a thread of the spoilt instance may still run its code.
    void* handle = dlmopen(LM_ID_NEWLM, linked.dli_fname, RTLD_NOW | RTLD_LOCAL);
    if (!handle) {
        const char* error = dlerror();
        why = error ? error : "the audio library could not be loaded again";
        return nullptr;
    }
    auto library = std::make_unique<PortAudioLibrary>();
    bool complete = true;
#define QUORVIX_PORTAUDIO_LOOKUP(member, symbol)                                           \
    library->member = reinterpret_cast<decltype(library->member)>(dlsym(handle, #symbol)); \
    complete = complete && library->member;
    // Complete stays true only if every symbol was found.
    QUORVIX_PORTAUDIO_FUNCTIONS(QUORVIX_PORTAUDIO_LOOKUP)
#undef QUORVIX_PORTAUDIO_LOOKUP
    if (!complete) {
        why = "the audio library loaded again lacks a function";
        return nullptr;
    }
    return library;
}

}  // namespace engine
