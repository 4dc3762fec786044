#pragma once
// How the software frame is drawn: in bands of rows, on how many threads.

namespace Engine {

// The threads a window's frames are drawn on by default: a few, never more than the machine has.
int DefaultRasterThreads();

struct RasterSettings {
    // Threads that draw a frame's bands, the calling one included; 1 draws the whole frame on the
    // calling thread (bands cost a little set-up and gain nothing there). 0 lets the backend choose:
    // DefaultRasterThreads() for a window, 1 headless, where tests and tools already run a process
    // or more per core.
    int threads = 0;
    // Rows a band: 128 rows of a 1080-pixel frame are about half a 1 MB L2 cache. Measured against
    // 32 and 64: fewer bands repeat less of the set-up of shapes that cross them.
    int bandRows = 128;
};

}  // namespace Engine
