#pragma once
#include "runtime/BMP.h"
#include "runtime/DataInputStream.h"
#include "runtime/DataOutputStream.h"
#include "runtime/InputStream.h"
#include "runtime/J_String.h"

#include <string>

// Streams named by location strings:
//   "resource:///NAME"       the read-only file NAME of the resource folder
//   "scratchpad:///0;pos=N"  the player's file savedata_N.bin in the working directory
// The resource folder is the one beside the executable ("resource"), else the installed one
// (../share/sento/resource from the executable), else "resource" in the working directory.
class Connector {
public:
    static constexpr int READ_WRITE = 0;

    // A file stream on the resource, read whole up to limit bytes (the resources are
    // bitmaps). A missing file does not fail here: its reads do.
    static InputStream openInputStream(const J_String& location,
                                       int64_t limit = BMP::MAX_FILE_BYTES);
    // A file stream on the scratchpad file, read whole up to limit bytes (the caller knows
    // what the file holds). When the file does not exist it is first created holding one zero
    // byte. A file that exists but cannot be opened is left as it is (the stream's reads
    // fail), so an unreadable save is never replaced.
    static DataInputStream openDataInputStream(const J_String& location, int64_t limit);
    // A file stream on the scratchpad file, created anew. When that fails the player is told
    // through the message box hook and the stream writes nothing.
    static DataOutputStream openDataOutputStream(const J_String& location);

    // The file a location names: a resource path, a scratchpad file name, or "" for a string
    // of neither kind (or a name that would leave its folder).
    static std::string toPath(const J_String& location);
    static std::string resourcePath(const J_String& location);
    static std::string scratchpadPath(const J_String& location);

    // The resource folder in use; set it to look elsewhere ("" goes back to the search).
    static std::string resourceDir();
    static void setResourceDir(const std::string& dir);

    // Shows a CP932 message to the player. Until the host sets one, messages go to stderr.
    using MessageBoxFn = void (*)(const char* cp932);
    static void setMessageBox(MessageBoxFn fn);
    static void showMessage(const char* cp932);
};
