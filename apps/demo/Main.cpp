#include "engine/core/Log.h"
int main() {
    Engine::Log::Line("demo");
    return 0;
}
