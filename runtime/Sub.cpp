#include "runtime/Sub.h"

#include "runtime/MainCanvasMath.h"

#include <cstddef>
#include <utility>

int8_t* Sub::m_sba = nullptr;
int16_t* Sub::m_swa = nullptr;
int32_t* Sub::m_sdwa = nullptr;
int64_t* Sub::m_la = nullptr;

void Sub::create(int8_t* sba, int16_t* swa, int32_t* sdwa, int64_t* la) {
    m_sba = sba;
    m_swa = swa;
    m_sdwa = sdwa;
    m_la = la;
}

int32_t Sub::RND_count = 0;
int32_t Sub::RND_type = 0;

int32_t Sub::RND_get(int32_t n) {
    return MainCanvasMath::RND_next(RND_count, RND_type, n, n, 65535);
}

std::vector<int32_t> Sub::RND_getAry(int32_t n) {
    std::vector<int32_t> a;
    for (int32_t i = 0; i < n; i++)
        a.push_back(i);
    for (int32_t i = 0; i < n; i++)
        std::swap(a[static_cast<size_t>(i)], a[static_cast<size_t>(RND_get(n))]);
    return a;
}

int64_t Sub::pow_2(int32_t n) {
    return MainCanvasMath::pow_2(n);
}

int64_t Sub::pow_2_8(int32_t n) {
    return MainCanvasMath::pow_2_8(n);
}

int64_t Sub::pow_2_16(int32_t n) {
    return MainCanvasMath::pow_2_16(n);
}

void Sub::reset() {
    RND_count = 0;
    RND_type = 0;
}
