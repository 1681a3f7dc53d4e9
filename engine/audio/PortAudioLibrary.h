#pragma once
// The PortAudio functions that keep state, taken from one instance of the
// library. PortAudio keeps its state in globals, and its JACK host cannot live
// through the end of its server: once a server ended under it, that instance
// can be neither stopped, ended nor asked to open without waiting for minutes
// or ending the program. A fresh instance, the library loaded once more into a
// namespace of its own (with its own JACK client library), starts clean on the
// next server; the spoilt one stays loaded, untouched, for the program's life.

#include <pa_jack.h>
#include <portaudio.h>

#include <memory>
#include <string>

namespace engine {

#define QUORVIX_PORTAUDIO_FUNCTIONS(X)                   \
    X(Initialize, Pa_Initialize)                         \
    X(Terminate, Pa_Terminate)                           \
    X(GetDeviceCount, Pa_GetDeviceCount)                 \
    X(GetDeviceInfo, Pa_GetDeviceInfo)                   \
    X(GetHostApiInfo, Pa_GetHostApiInfo)                 \
    X(GetDefaultInputDevice, Pa_GetDefaultInputDevice)   \
    X(GetDefaultOutputDevice, Pa_GetDefaultOutputDevice) \
    X(IsFormatSupported, Pa_IsFormatSupported)           \
    X(OpenStream, Pa_OpenStream)                         \
    X(StartStream, Pa_StartStream)                       \
    X(StopStream, Pa_StopStream)                         \
    X(AbortStream, Pa_AbortStream)                       \
    X(CloseStream, Pa_CloseStream)                       \
    X(IsStreamActive, Pa_IsStreamActive)                 \
    X(IsStreamStopped, Pa_IsStreamStopped)               \
    X(SetJackClientName, PaJack_SetClientName)

struct PortAudioLibrary {
#define QUORVIX_PORTAUDIO_POINTER(member, symbol) decltype(&::symbol) member;
    QUORVIX_PORTAUDIO_FUNCTIONS(QUORVIX_PORTAUDIO_POINTER)
#undef QUORVIX_PORTAUDIO_POINTER

    // The instance the program is linked with.
    static const PortAudioLibrary& Linked();
    // A new instance of the library, or none, with the reason in `why` (the
    // system loads only a few namespaces of this kind).
    static std::unique_ptr<PortAudioLibrary> LoadFresh(std::string& why);
};

}  // namespace engine
