// Who drives the frames: on the desktop a plain loop, in the browser its animation frames (the
// page's thread must return to the browser between frames, or nothing would be drawn). runApp
// hands its frame and its end of run here.
#pragma once

#include <chrono>
#include <functional>

namespace eng {

class Engine;

// Calls `frame` until it returns false, then `end`, whose result is the exit code. On the desktop
// this returns that code. In the browser it never returns, and runs no destructor of the caller's:
// what `frame` and `end` use must live on the heap (the stack is given back to the browser); the
// page is told the code when the run ends.
int runMainLoop(const std::function<bool()>& frame, const std::function<int()>& end);

// Waits until `next` before the next frame (a target frame rate); the browser paces frames itself,
// so there it does not wait.
void waitForNextFrame(std::chrono::steady_clock::time_point next);

// In the browser, lets the page's tests read the engine (an object's world position by name or
// path, through Module.tarvoltPosition); on the desktop nothing.
void exposeToPage(Engine& engine);

// Whether every run prints the summary line with the state hash at its end (the browser's console
// is where tests read it; on the desktop only headless runs print it).
bool reportsRunSummary();

}  // namespace eng
