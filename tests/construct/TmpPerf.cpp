/*
 * Prints how many milliseconds one long ground-track preview takes on a fine mesh, without
 * checking any result.
 */
#include "tests/construct/BuildFixture.h"
#include <ctime>
static double now() { timespec t; clock_gettime(CLOCK_MONOTONIC, &t); return t.tv_sec * 1e3 + t.tv_nsec / 1e6; }
TEST_F(BuildTest, TmpPerf) {
    // 2048 cells of 25 span 51200, so the preview's target at x = 40000 stays inside.
    makeMap(25, 2048);
    swa[kGridUnit] = 1;
    Map::init_gs(1);
    meshCursor(10, 10);
    B::constructStation();
    double t0 = now();
    preview(B::kCmdGround, B::kFollowCursor, 0, {80, 20000, 1000}, {80, 20000, 40000});
    double t1 = now();
    printf("end %d ms %.1f\n", B::m_iNX, t1 - t0);
}
