#pragma once
#include "runtime/J_String.h"

#include <cstdint>
#include <optional>
#include <utility>
#include <vector>

// A named typed array, one record of the saved game: it holds exactly one of its four arrays,
// the others are absent.
class MTP {
public:
    std::optional<std::vector<int8_t>> sb;
    std::optional<std::vector<int16_t>> sw;
    std::optional<std::vector<int32_t>> sdw;
    std::optional<std::vector<int64_t>> sqw;
    J_String m_sName;

    MTP() = default;
    MTP(J_String name, std::vector<int8_t> a) : sb(std::move(a)), m_sName(std::move(name)) {}
    MTP(J_String name, std::vector<int16_t> a) : sw(std::move(a)), m_sName(std::move(name)) {}
    MTP(J_String name, std::vector<int32_t> a) : sdw(std::move(a)), m_sName(std::move(name)) {}
    MTP(J_String name, std::vector<int64_t> a) : sqw(std::move(a)), m_sName(std::move(name)) {}

    // Bytes of the array it holds (8-, 16-, 32- and 64-bit arrays looked at in that order);
    // -1 when it holds none.
    int64_t size() const;
    // 1, 2, 4 or 8, the element size of the array it holds; 0 when it holds none.
    int elementSize() const;
};
