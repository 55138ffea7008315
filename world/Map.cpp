#include "world/Map.h"

int32_t Map::m_my = 256;
int32_t Map::m_mx = 256;
int32_t Map::m_ms = 100;
int32_t Map::m_bms = 8;

void Map::reset() {
    m_my = 256;
    m_mx = 256;
    m_ms = 100;
    m_bms = 8;
}
