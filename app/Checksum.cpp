#include "app/Checksum.h"

#include "app/MainCanvas.h"
#include "persist/SaveImage.h"
#include "world/Block.h"
#include "world/Building.h"
#include "world/Crossing.h"
#include "world/Map.h"
#include "world/Property.h"

#include <cstring>
#include <string>
#include <vector>

namespace {

// FNV-1a over the bytes, with each array's length mixed in so that [] [x] and [x] [] differ.
struct Hash {
    uint64_t h = 1469598103934665603ULL;
    void bytes(const void* p, size_t n) {
        const auto* b = static_cast<const uint8_t*>(p);
        for (size_t k = 0; k < n; ++k) {
            h ^= b[k];
            h *= 1099511628211ULL;
        }
    }
    template <class T> void value(const T& v) { bytes(&v, sizeof v); }
    template <class T> void array(const std::vector<T>& v) {
        value(static_cast<uint64_t>(v.size()));
        bytes(v.data(), v.size() * sizeof(T));
    }
};

} // namespace

std::vector<std::pair<const char*, uint64_t>> stateChecksumParts(const MainCanvas& mc) {
    std::vector<std::pair<const char*, uint64_t>> parts;
    auto part = [&](const char* name, auto&& fill) {
        Hash h;
        fill(h);
        parts.emplace_back(name, h.h);
    };
    part("words", [&](Hash& h) {
        h.bytes(mc.m_sba, sizeof mc.m_sba);
        h.bytes(mc.m_swa, sizeof mc.m_swa);
        h.bytes(mc.m_sdwa, sizeof mc.m_sdwa);
        h.bytes(mc.m_la, sizeof mc.m_la);
    });
    part("map", [&](Hash& h) {
        h.value(Map::m_my);
        h.value(Map::m_mx);
        h.value(Map::m_ms);
        h.array(Map::m_aTyp);
        h.array(Map::m_aSLv);
    });
    // Not here: the road meshes' crossing references and the blocks' destination rings. The
    // file holds neither and a load rebuilds them in an order of its own: with them, a
    // continued game would never match the game that was saved.
    part("blocks", [&](Hash& h) {
        h.array(Block::m_swaValue);
        h.array(Block::m_sw);
        h.array(Block::m_swLV);
    });
    part("ring cursors", [&](Hash& h) { h.array(Block::m_sb); });
    part("buildings", [&](Hash& h) {
        h.array(Building::m_type);
        h.array(Building::m_my);
        h.array(Building::m_mx);
        h.array(Building::m_owner);
        h.array(Property::m_bi);
    });
    part("crossings", [&](Hash& h) {
        h.array(Crossing::m_my);
        h.array(Crossing::m_mx);
        h.array(Crossing::m_aNI);
        h.array(Crossing::m_aNT);
    });
    // The railway, the trains and the travelers: every other record of the saved game (the
    // words, the terrain and the blocks are hashed above from the live arrays).
    std::vector<MTP> records = const_cast<MainCanvas&>(mc).getSaveAry();
    for (const MTP& r : records) {
        const std::vector<int8_t>& nb = r.m_sName.getBytes();
        const std::string name(nb.begin(), nb.end());
        const char* label = nullptr;
        for (int no = SaveImage::BUY_TRAIN_CLR; no < SaveImage::RECORDS && !label; no++)
            if (name == SaveImage::s_table[no].name) label = SaveImage::s_table[no].name;
        // The packed copies exist only while a file is written or read.
        if (!label || std::strstr(label, "m_swaC")) continue;
        part(label, [&](Hash& h) {
            if (r.sb) h.array(*r.sb);
            if (r.sw) h.array(*r.sw);
            if (r.sdw) h.array(*r.sdw);
            if (r.sqw) h.array(*r.sqw);
        });
    }
    return parts;
}

uint64_t stateChecksum(const MainCanvas& mc) {
    Hash h;
    for (const auto& p : stateChecksumParts(mc))
        h.value(p.second);
    return h.h;
}
