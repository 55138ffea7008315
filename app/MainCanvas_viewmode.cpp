// The view key as far as the flat views go. The quarter and perspective views do not draw yet,
// so the key never enters them: it toggles the overview and the plan view, and a game in a 3D
// mode comes back to the overview as the cycle's last step does.
#include "app/MainCanvas.h"

#include "runtime/FastMath.h"

#include <cstdint>

void MainCanvas::change3D() {
    if (m_sba[kViewMode] == 0)
        to2D();
    else
        to2DH();
    m_bRepaint = true;
}

void MainCanvas::to2DH() {
    m_sba[kViewMode] = 0;
    m_sdwa[kViewCentreY] = m_swa[kCursorRow] * m_swa[kMeshSize];
    m_sdwa[kViewCentreX] = m_swa[kCursorCol] * m_swa[kMeshSize];
}

void MainCanvas::to2D() {
    m_sba[kViewMode] = 1;
    m_sdwa[kViewCentreY] = m_sdwa[kTrackCursorY] = m_swa[kCursorRow] * m_swa[kMeshSize];
    m_sdwa[kViewCentreX] = m_sdwa[kTrackCursorX] = m_swa[kCursorCol] * m_swa[kMeshSize];
}

float MainCanvas::get3DVY() const {
    return FastMath::sin(m_swa[kHeading]);
}

float MainCanvas::get3DVX() const {
    return FastMath::cos(m_swa[kHeading]);
}
