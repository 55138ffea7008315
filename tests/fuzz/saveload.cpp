// The saved-game loader: any bytes are either refused with a reason or give an image whose
// every record and decoded array has the size the checks promised.
#include "persist/SaveImage.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::vector<int8_t> bytes(reinterpret_cast<const int8_t*>(data),
                                    reinterpret_cast<const int8_t*>(data) + size);
    SaveImage first;
    const SaveImage::Status s1 = first.parse(bytes, 1);
    SaveImage img;
    const SaveImage::Status s = img.parse(bytes, SaveImage::RECORDS);
    if (s == SaveImage::BROKEN && img.why().empty()) std::abort();
    if (s == SaveImage::LOADED) {
        if (s1 != SaveImage::LOADED || img.m_rec.size() != SaveImage::RECORDS) std::abort();
        const size_t meshes = static_cast<size_t>(img.m_my) * static_cast<size_t>(img.m_mx);
        if (img.m_aTyp.size() != meshes) std::abort();
        if (img.m_blockLv.size() != static_cast<size_t>(img.m_by) * static_cast<size_t>(img.m_bx))
            std::abort();
    }
    return 0;
}
