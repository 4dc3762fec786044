#include "engine/render/software/BandWorkers.h"

#include <gtest/gtest.h>

#include <atomic>
#include <vector>

namespace {

using Engine::BandWorkers;

// Job after job, every part runs exactly once and all have run when Run returns, however many
// threads share them and however few parts there are.
TEST(BandWorkersTest, EveryPartRunsOnceBeforeRunReturns) {
    for (int threads : {1, 2, 4}) {
        BandWorkers workers(threads);
        EXPECT_EQ(workers.Threads(), threads);
        for (int job = 0; job < 200; ++job) {
            const int parts = job % 7 == 0 ? 1 : 3 + job % 40;
            std::vector<std::atomic<int>> runs(static_cast<size_t>(parts));
            workers.Run(parts, [&](int i) { runs[static_cast<size_t>(i)].fetch_add(1); });
            for (int i = 0; i < parts; ++i)
                ASSERT_EQ(runs[static_cast<size_t>(i)].load(), 1) << threads << " threads, job " << job << ", part " << i;
        }
    }
}

}  // namespace
