#pragma once

// Chooses the multimedia backend before the application object exists. On
// Linux that is GStreamer: it plays MIDI files (through its FluidSynth
// plug-in) and MPEG program streams, which the other backend does not. A
// choice already made in the environment is left alone.
void SelectMediaBackend();
