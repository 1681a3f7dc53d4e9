#pragma once
// The application's analyzer options: RTA resolution, speed trade-off, grid
// in front, peak hold, bar mode, relative mode, SPL mode and the keyboard
// strip, and the update handlers that keep file, help and calibration
// commands off while the analyzer runs. The bars' resolution and speed lists
// go through the same commands.

class CApp;

namespace shell {

void OnRtaResolution(CApp& app, int barsPerOctave);
void OnSpeedTradeoff(CApp& app, int speed);
void OnSplMode(CApp& app);

}  // namespace shell
