#include "app/BurlApp.h"

#include "platform/core/Engine.h"

namespace burl {
int RunBurl(int, char**) {
    engine::Engine e;
    for (int i = 0; i < 10; ++i) e.Step(1.0 / 60.0);
    return 0;
}
}  // namespace burl
