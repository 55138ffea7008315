/*
 * Gives the shared client size its storage, zero until set.
 */
#include "ui/Frame.h"

int Frame::m_iSizeY = 0;
int Frame::m_iSizeX = 0;
