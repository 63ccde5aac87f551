/*
 * Checks the simulated asynchronous readback: Request records the pixels, Tick ages the pending
 * requests, and a request completes, with its callback, once it has seen the set number of Ticks.
 * The returned request is a live handle whose done, hasError and GetData change when the answer
 * arrives. Latency and fault switches are static, so they are shared by the tests and must be set
 * before the Request they should affect.
 */
#include <gtest/gtest.h>

#include <vector>

#include "platform/render/AsyncGPUReadback.h"
#include "platform/render/RenderTexture.h"

using engine::AsyncGPUReadback;
using engine::AsyncGPUReadbackRequest;
using engine::Color32;
using engine::RenderTexture;

namespace {

// Resets the static state on both sides of a test. The callbacks capture test locals by reference,
// so a request left pending must be dropped before a later Tick could call into a finished test.
class ReadbackTest : public ::testing::Test {
protected:
    void SetUp() override { AsyncGPUReadback::Reset(); }
    void TearDown() override { AsyncGPUReadback::Reset(); }
};

}  // namespace

TEST_F(ReadbackTest, AnswersAfterTheLatencyWithThePixelsOfTheRequestMoment) {
    for (int latency : {1, 2, 5}) {
        SCOPED_TRACE(latency);
        AsyncGPUReadback::SetLatencyFrames(latency);
        RenderTexture rt(3, 2);
        rt.Fill(Color32{200, 10, 20, 255});
        // A copy of the bytes, needed because the Fill after the request overwrites the texture
        // itself.
        const std::vector<std::uint8_t> atRequest = rt.bytes();
        int calls = 0;
        std::vector<std::uint8_t> seen;
        AsyncGPUReadbackRequest req = AsyncGPUReadback::Request(rt, [&](const AsyncGPUReadbackRequest& r) {
            ++calls;
            EXPECT_FALSE(r.hasError());
            seen = r.GetData();
        });
        rt.Fill(Color32{0, 0, 0, 0});  // drawn after the request: must not show up
        // Runs latency - 1 Ticks, so the request must still be open after them. With latency 1 the
        // loop is skipped and the first Tick below answers.
        for (int i = 1; i < latency; ++i) {
            AsyncGPUReadback::Tick();
            EXPECT_FALSE(req.done());
            EXPECT_TRUE(req.GetData().empty());
        }
        EXPECT_EQ(calls, 0);
        AsyncGPUReadback::Tick();
        EXPECT_TRUE(req.done());
        EXPECT_FALSE(req.hasError());
        EXPECT_EQ(calls, 1);
        EXPECT_EQ(seen, atRequest);
        EXPECT_EQ(req.GetData(), atRequest);
        EXPECT_EQ(req.width(), 3);
        EXPECT_EQ(req.height(), 2);
        AsyncGPUReadback::Tick();
        EXPECT_EQ(calls, 1) << "answered once";
    }
}

TEST_F(ReadbackTest, DefaultLatencyIsTwoFrames) {
    RenderTexture rt(1, 1);
    auto req = AsyncGPUReadback::Request(rt);
    AsyncGPUReadback::Tick();
    EXPECT_FALSE(req.done());
    AsyncGPUReadback::Tick();
    EXPECT_TRUE(req.done());
}

TEST_F(ReadbackTest, InjectedFailureFailsOnlyTheNextRequest) {
    RenderTexture rt(2, 2);
    rt.Fill(Color32{255, 255, 255, 255});
    // The switch is used up by the next Request, not by the next Tick: good is issued before a
    // Tick has run and still succeeds.
    AsyncGPUReadback::SetFailNext(true);
    bool failedCallback = false;
    auto bad = AsyncGPUReadback::Request(rt, [&](const AsyncGPUReadbackRequest& r) { failedCallback = r.hasError(); });
    auto good = AsyncGPUReadback::Request(rt);
    AsyncGPUReadback::Tick();
    EXPECT_FALSE(bad.done()) << "a failure also takes the latency";
    AsyncGPUReadback::Tick();
    EXPECT_TRUE(bad.done());
    EXPECT_TRUE(bad.hasError());
    EXPECT_TRUE(failedCallback);
    EXPECT_TRUE(bad.GetData().empty());
    EXPECT_TRUE(good.done());
    EXPECT_FALSE(good.hasError());
    // 2 x 2 texels of 4 bytes each.
    EXPECT_EQ(good.GetData().size(), 16u);
}

TEST_F(ReadbackTest, NullSourceAndUnsupportedDeviceFail) {
    // Made while the device still counts as supported, so the null source is the one reason for it
    // to fail.
    auto nullReq = AsyncGPUReadback::Request(nullptr);
    AsyncGPUReadback::SetSupported(false);
    RenderTexture rt(1, 1);
    auto unsupported = AsyncGPUReadback::Request(rt);
    AsyncGPUReadback::Tick();
    AsyncGPUReadback::Tick();
    EXPECT_TRUE(nullReq.done() && nullReq.hasError());
    EXPECT_TRUE(unsupported.done() && unsupported.hasError());
}

TEST_F(ReadbackTest, NeverCompleteKeepsRequestsPendingForTimeOutPaths) {
    AsyncGPUReadback::SetNeverComplete(true);
    RenderTexture rt(4, 4);
    int calls = 0;
    auto req = AsyncGPUReadback::Request(rt, [&](const AsyncGPUReadbackRequest&) { ++calls; });
    // 120 Ticks is far beyond the default latency of 2, so a request that still reports neither
    // done nor error is stuck and not merely late.
    for (int i = 0; i < 120; ++i) AsyncGPUReadback::Tick();
    EXPECT_FALSE(req.done());
    EXPECT_FALSE(req.hasError());
    EXPECT_EQ(calls, 0);
    EXPECT_EQ(AsyncGPUReadback::PendingCount(), 0) << "stuck requests are not kept in the queue";

    AsyncGPUReadback::SetNeverComplete(false);
    auto later = AsyncGPUReadback::Request(rt);
    AsyncGPUReadback::Tick();
    AsyncGPUReadback::Tick();
    EXPECT_TRUE(later.done());
}

TEST_F(ReadbackTest, RequestMadeFromACallbackAgesFromTheNextTick) {
    // With latency 1, a request added during a Tick would complete in that same Tick if it were
    // aged at once. Tick therefore has to leave requests made by its callbacks for the next round,
    // and cope with the queue growing while it delivers answers.
    AsyncGPUReadback::SetLatencyFrames(1);
    RenderTexture rt(1, 1);
    AsyncGPUReadbackRequest second;
    bool secondIssued = false;
    auto first = AsyncGPUReadback::Request(rt, [&](const AsyncGPUReadbackRequest&) {
        second = AsyncGPUReadback::Request(rt);
        secondIssued = true;
    });
    AsyncGPUReadback::Tick();
    ASSERT_TRUE(first.done());
    ASSERT_TRUE(secondIssued);
    EXPECT_FALSE(second.done());
    AsyncGPUReadback::Tick();
    EXPECT_TRUE(second.done());
}

TEST_F(ReadbackTest, ResetDropsPendingAnswersAndRestoresKnobs) {
    AsyncGPUReadback::SetLatencyFrames(7);
    AsyncGPUReadback::SetFailNext(true);
    RenderTexture rt(1, 1);
    int calls = 0;
    AsyncGPUReadback::Request(rt, [&](const AsyncGPUReadbackRequest&) { ++calls; });
    EXPECT_EQ(AsyncGPUReadback::PendingCount(), 1);
    AsyncGPUReadback::Reset();
    EXPECT_EQ(AsyncGPUReadback::PendingCount(), 0);
    // Back from 7 to the default, which is why two Ticks are enough for the new request below.
    EXPECT_EQ(AsyncGPUReadback::LatencyFrames(), 2);
    auto req = AsyncGPUReadback::Request(rt);
    AsyncGPUReadback::Tick();
    AsyncGPUReadback::Tick();
    EXPECT_TRUE(req.done());
    EXPECT_FALSE(req.hasError());
    EXPECT_EQ(calls, 0);
}
