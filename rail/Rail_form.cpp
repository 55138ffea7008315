/*
 * Keeps platforms, their pieces and the track under them in step. renewFormRIRP finds the two end
 * pieces of a platform, and renewFoBuildRI_rail looks up the segment under a piece again.
 */
#include "rail/Rail.h"

#include "rail/FoBuild.h"
#include "rail/Form.h"
#include "rail/Station.h"

namespace {
size_t at(int32_t n) {
    return static_cast<size_t>(n);
}
} // namespace

void Rail::renewFormRIRP(int32_t fo) {
    if (!Form::isValid(fo)) return;
    Form::setFB(fo, 0, -1);
    Form::setFB(fo, 1, -1);
    const std::vector<int32_t> P = FoBuild::getAll_Form(fo);
    if (P.empty()) return;
    if (P.size() == 1) {
        Form::setFB(fo, 0, P[0]);
        Form::setFB(fo, 1, P[0] | DIR);
        return;
    }
    int end = 0;
    // A piece with one neighbour is an end of the chain, and DIR is set so that its handle starts
    // at the free side. In a ring no piece qualifies, so both ends stay -1.
    for (auto it = P.rbegin(); it != P.rend() && end < 2; ++it) {
        const int32_t p = *it;
        if (FoBuild::getNeighborCount(p) != 1) continue;
        Form::setFB(fo, end++, FoBuild::getNeighbor_F(p) >= 0 ? (p | DIR) : p);
    }
}

void Rail::renewFormRIRP() {
    for (int32_t fo = 0; fo < Form::size(); fo++)
        renewFormRIRP(fo);
}

void Rail::renewFormRIRP_rail(int32_t n) {
    if (n < 0) return;
    n &= MASK;
    for (int32_t fo = 0; fo < Form::size(); fo++)
        if (Form::isValid(fo) && Form::isUseRail(fo, n)) renewFormRIRP(fo);
}

void Rail::renewFoBuildRI_rail(int32_t n) {
    if (n < 0) return;
    n &= MASK;
    for (int32_t p = 0; p < FoBuild::size(); p++) {
        if (!FoBuild::isValid(p) || FoBuild::m_ri[at(p)] != n) continue;
        const std::vector<int32_t> e = FoBuild::getEnds(p);
        // The new track has to be in place already: the piece gets the segment that holds both its
        // ends, or -1.
        FoBuild::setRI(p, searchIndex(e[0], e[1], e[2], e[3], e[4], e[5]));
    }
}

bool Rail::removeFoBuild(int32_t fz, int32_t fy, int32_t fx, int32_t tz, int32_t ty, int32_t tx) {
    const int32_t r = Station::removeFoBuild(fz, fy, fx, tz, ty, tx);
    if (r < 0) return false;
    renewFormRIRP(r & MASK);
    return (r & DIR) != 0;
}

std::vector<int32_t> Rail::getPosRZYX_um_Form(int32_t fo, int p) {
    return getStartZYX(Form::getRI(fo, p));
}
