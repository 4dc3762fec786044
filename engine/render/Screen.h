#pragma once
// The size of the drawing surface in pixels, as the running display reports it (540 x 960, the
// phone-shaped default, while none runs).
namespace Engine {

class Screen {
public:
    static int Width();
    static int Height();
    static void SetSize(int width, int height);
};

}  // namespace Engine
