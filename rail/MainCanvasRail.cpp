/*
 * Coordinates the separate track, block, signal and station stores for the game controller. A new
 * junction passes through Rail, Heisoku and Bunki in turn, platforms and station buildings are
 * linked to their terrain meshes, and a reset empties the stores together with both clipboards.
 */
#include "rail/MainCanvasRail.h"

#include "rail/Antenna.h"
#include "rail/Bunki.h"
#include "rail/FoBuild.h"
#include "rail/Form.h"
#include "rail/Heisoku.h"
#include "rail/Rail.h"
#include "rail/Signal.h"
#include "rail/StBuild.h"
#include "rail/Station.h"
#include "rail/SubRail.h"
#include "world/MainCanvasWorld.h"

#include <cstring>

int8_t MainCanvasRail::m_sbaDiaForm[144] = {};
// 18 bytes hold 144 bits, as many as the platform clipboard has slots.
int8_t MainCanvasRail::m_sbaDiaBunki[18] = {};

int32_t MainCanvasRail::addPoint(int32_t z, int32_t y, int32_t x, int d, int s) {
    const int32_t n = Bunki::addIndex();
    // The junction slot is asked for before anything is cut, so a full junction store leaves the
    // track whole.
    if (n < 0 || s == 0) return n;
    // The track is cut first, so that segments end at the point before it becomes a block
    // boundary.
    Rail::division(z, y, x);
    // A full track store cannot divide: then there is no point to branch from.
    if (Rail::getAll_StartEnd(z, y, x).size() < 2) return -1;
    Heisoku::division(z, y, x);
    return Bunki::add(z, y, x, d);
}

void MainCanvasRail::setMapIdxRail() {
    for (int32_t n = 0; n < FoBuild::size(); n++) {
        if (!FoBuild::isValid(n)) continue;
        const size_t i = static_cast<size_t>(n);
        MainCanvasWorld::setMapIdx(SubRail::getUseMeshRail(FoBuild::m_fy[i], FoBuild::m_fx[i],
                                                           FoBuild::m_ty[i], FoBuild::m_tx[i], 19),
                                   n);
    }
    for (int32_t n = 0; n < StBuild::size(); n++)
        if (StBuild::isValid(n))
            MainCanvasWorld::setMapIdx(StBuild::m_my[static_cast<size_t>(n)],
                                       StBuild::m_mx[static_cast<size_t>(n)], n);
}

void MainCanvasRail::resetRail() {
    Rail::reset();
    Heisoku::reset();
    Antenna::reset();
    Signal::reset();
    Bunki::reset();
    FoBuild::reset();
    Form::reset();
    Station::reset();
    StBuild::reset();
    std::memset(m_sbaDiaForm, 0, sizeof m_sbaDiaForm);
    std::memset(m_sbaDiaBunki, 0, sizeof m_sbaDiaBunki);
}
