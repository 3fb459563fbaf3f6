#pragma once

// The process a session starts as its screen saver (xss-lock, an idle
// watch, a session lock, the builder's Preview) is waited for before the
// session starts another or takes the screen back. A thread blocked in a
// share that stopped answering (a request a network or FUSE file system has
// taken and never answers) cannot be interrupted, and no process ends before
// all of its threads have: so the engine runs in a process of its own, and
// the process the session started only waits for it to say that it has
// given the screen back (or to end), then ends at once with its status.
// Signals sent to the session's process are passed on to the engine's.

// Call first in main, before any thread starts. Returns in the engine's
// process; the session's process leaves from here with the engine's status.
// Where no process can be started, the engine runs in this one.
void RunEngineProcess();

// The screen and the input are given back and the one-instance lock is
// released: the session's process ends now with `status`, whatever the
// engine's own threads still wait for. Only the first report counts.
void ReportEngineEnded(int status);
