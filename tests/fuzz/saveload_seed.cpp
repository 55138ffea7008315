// saveload_seed OUT: plays stage 1 from the title (its map, starter railway and lead-in) and a
// day more, then writes the game as it saves it: trains in service, travelers waiting and
// riding, on a 256² terrain. The saved-game target starts from it.
#include "app/HeadlessHost.h"
#include "app/Host.h"
#include "app/MainCanvas.h"
#include "trains/Train.h"

#include <cstdio>
#include <fstream>
#include <string>

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: saveload_seed OUT\n");
        return 2;
    }
    HeadlessHost host;
    host.start(320, 240);
    host.runMs(50);
    MainCanvas* mc = g_mcp;
    if (!mc || mc->m_iState != 2) {
        std::fprintf(stderr, "saveload_seed: the game did not reach its title\n");
        return 1;
    }
    mc->m_sba[kTimeScale] = 6; // as the title's new game sets it
    mc->startScenario(1);
    host.runMs(50);
    if (mc->m_iState != 15) {
        std::fprintf(stderr, "saveload_seed: the stage did not start\n");
        return 1;
    }
    host.runDays(1);
    if (!Train::isService(0)) {
        std::fprintf(stderr, "saveload_seed: the starter train is not in service\n");
        return 1;
    }
    mc->m_sba[kSaved] = 2;
    int64_t size = 0;
    const std::vector<int8_t> bytes = mc->makeSaveBytes(size);
    std::string why;
    if (!mc->installSaveBytes(bytes, why)) {
        std::fprintf(stderr, "saveload_seed: the game refuses its own save: %s\n", why.c_str());
        return 1;
    }
    std::ofstream out(argv[1], std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()),
              static_cast<std::streamsize>(bytes.size()));
    return out ? 0 : 1;
}
