#pragma once
#include "persist/SaveImage.h"
#include "runtime/DataInputStream.h"
#include "runtime/DataOutputStream.h"
#include "runtime/J_String.h"
#include "runtime/MTP.h"

#include <cstdint>
#include <string>
#include <vector>

// The settings file (savedata_0.bin: format byte, login identifier, an always-empty password
// field; the password itself lives in the desktop's secret store) and the saved game
// (savedata_256.bin: the 111 records of SaveImage). The controller inherits these members.
//
// Saving builds the whole file in memory, writes it to a temporary file beside the old one,
// flushes it to disk and renames it over the old one: a failed or interrupted save leaves the
// previous save as it was. Loading reads and checks the whole file before it touches the
// running game; a file that fails any check is refused with a message and left on disk.
class MainCanvasSave {
public:
    // The controller's fields the two files hold besides the settings words and the stores.
    struct SaveFields {
        std::vector<int>* buyTrainClr = nullptr;  // 47 colours offered for new trains
        std::vector<int8_t>* loginId = nullptr;   // 15 bytes, zero padded
        std::vector<int8_t>* loginPass = nullptr; // 15 bytes, zero padded
    };

    static constexpr int LOGIN_BYTES = 15;
    static constexpr int STAT_VERSION = 1;
    // The settings file holds 31 bytes; a larger one is refused unread.
    static constexpr int64_t STAT_MAX_BYTES = 4096;

    // Location strings of the two files.
    static const char* const STAT_LOCATION;
    static const char* const SAVE_LOCATION;

    // Bytes of the last saved or loaded game, shown in kilobytes by the system window.
    int64_t m_iFileSize = 0;

    virtual ~MainCanvasSave() = default;

    // The local save (net 0); the server form belongs to the online exchange and fails here.
    // False, with the player told, when the file could not be written whole.
    bool saveGame(int net);
    // Reads the settings file, then the first record (all 0) or the whole game (all 1).
    // True only when a whole game was loaded and installed.
    bool loadGame(int all, int net);
    // Writes the settings file; the password goes to the secret store. False when the file
    // could not be written.
    bool saveStat();

    // The 111 records: copies of the live arrays in file order.
    std::vector<MTP> getSaveAry();
    // Installs the records' arrays into the stores (the settings words element by element,
    // so that their references stay valid). The records are moved from.
    void setSaveAry(std::vector<MTP>& records);

    // One record: the whole record (idx -1), or a piece of a long 16- or 32-bit array from
    // element idx (the first piece, idx 0, with name and size). The record's size in bytes
    // for a whole record; for pieces the element to continue from, 0 when finished.
    static int64_t SPWrite(DataOutputStream& dos, const MTP& record, int idx);
    // Reads one record into the record's array. Its size in bytes, 0 for an empty name,
    // -1 (array untouched) when the record cannot be read.
    static int64_t SPRead(DataInputStream& dis, MTP& record);

    // The typed writers and readers: the size in bytes, then the elements.
    static void writeDOS(DataOutputStream& dos, const J_String& name);
    static void writeDOSAry(DataOutputStream& dos, const MTP& record);
    // The name up to its zero byte (at most 4096 bytes).
    static J_String readDIS(DataInputStream& dis);
    static bool readDISAry(DataInputStream& dis, MTP& record);

    // The 111 records as saving writes them, made without touching the running game: the
    // travelers' exact times, the run-length forms made afresh, m_sba[0] = 2 as a save sets
    // it. The state checksum is taken over them, so it is a function of what a save keeps.
    std::vector<MTP> makeSaveRecords();
    // The game file in memory, as saveGame writes it; the sum of its record sizes in size.
    std::vector<int8_t> makeSaveBytes(int64_t& size);
    // Checks the bytes as a whole game and installs them when sound. False, nothing changed
    // and the reason in why, otherwise.
    bool installSaveBytes(const std::vector<int8_t>& bytes, std::string& why);

protected:
    // What the controller provides.
    virtual SaveFields getSaveFields() = 0;
    virtual void putMsg(const J_String& text, int t) = 0;
    // The controller's own sizing of a new terrain (it also restarts its command index).
    virtual bool setMapSize(int my, int mx);
    // Whether the memory for sizing a terrain of my x mx meshes and the given blocks can be
    // had now. Sizing frees the running game's terrain first, so a load asks this before it
    // changes anything.
    virtual bool canSizeMap(int my, int mx, int blocks);
    // After a load: the 3D ground and building caches are stale and the building shapes are
    // rebuilt (detailed when m_sba[21] is set and m_sba[5] > 2).
    virtual void renewAfterLoad() {}
    // The fingerprint of the game named in the log lines of a save and a load.
    virtual uint64_t getStateChecksum() { return 0; }

private:
    bool readStat();
    // Installs a checked image: once the terrain's memory is known to be there, the settings
    // words, the terrain size, the records, then the rebuild of everything derived from them.
    bool install(SaveImage& img, int64_t fileSize, std::string& why);
    void rebuildAfterLoad();
    // One line on stderr: what was saved or loaded, to compare the two.
    void logGame(const char* what);
};
