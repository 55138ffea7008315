#pragma once
#include <gtest/gtest.h>

#include "runtime/MainCanvasMath.h"
#include "runtime/Sub.h"
#include "runtime/Words.h"
#include "world/MainCanvasWorld.h"

#include <cstdint>

using W = MainCanvasWorld;

// Own settings words, every terrain store empty, the generators at their start.
class WorldTest : public ::testing::Test {
protected:
    int8_t sba[kSbaLength] = {};
    int16_t swa[kSwaLength] = {};
    int32_t sdwa[kSdwaLength] = {};
    int64_t la[kLaLength] = {};

    void SetUp() override {
        Sub::create(sba, swa, sdwa, la);
        words::setDefaults(sba, swa);
        sba[kTimeScale] = 1;
        Sub::reset();
        MainCanvasMath::RND_reset();
        W::reset();
    }
    void TearDown() override {
        W::reset();
        W::m_pfnRenewGroundVertex = nullptr;
        W::m_pfnClearGroundID = nullptr;
        W::m_pfnSetMapIdxRail = nullptr;
        W::bindClientSize(nullptr, nullptr);
        Sub::reset();
        MainCanvasMath::RND_reset();
    }

    // A new terrain of n x n meshes of ms R, the order a new game uses.
    void makeMap(int ms, int n) {
        W::setMeshSize(ms);
        ASSERT_TRUE(W::setMapSize(n, n));
    }
};
