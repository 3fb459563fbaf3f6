#pragma once

// The movie control's play state, numbered as the design numbers it.
enum class PlayState { Stopped = 0, Paused = 1, Running = 2 };
